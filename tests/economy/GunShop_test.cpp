// The gun shop of the level scene's main menu, opened and used through taps the way a player
// does, on the real shop list and weapon catalog.
#include <gtest/gtest.h>

#include "core/LevelData.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/GunMarketView.h"
#include "economy/GunShopButtonsControl.h"
#include "economy/GunShopData.h"
#include "economy/GunShopManager.h"
#include "economy/RewardedReady.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/SeasonedPlayer.h"
#include "support/TestWorld.h"
#include "weapons/WeaponController.h"

using platform::Object;
using platform::PrefsStore;

namespace {
// Plays the gun shop through the real level scene and checks what reaches the labels, the buttons
// and the stored data. A test seeds the balances and opens the shop through Open, which also fills
// the shop and buttons pointers that the other helpers rely on, so Open has to run before Centre
// or a direct call on buttons. From there, taps by object path go through the event system, while
// calls on buttons skip the button's own state. Results are read back from the label texts, the
// wallets and WeaponData. The list validation test at the end needs no scene.
constexpr const char* kShop = "UI/GunShop";

class GunShopTest : public ::testing::Test {
protected:
    // The build list is loaded first, because Open asks for its scenes by number. A fatal failure
    // here makes gtest skip the test body.
    void SetUp() override {
        LevelData::ClearCache();
        std::string error;
        ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
        PrefsStore::SetInt("PlayedCinematicLevel", 1);
        test::SeasonedPlayer();
    }
    // Writes both balances before the scene loads, then walks the menu as a player would. It can
    // run several times in one test, so both component pointers are fetched again after each load.
    void Open(int gold, int diamonds) {
        PrefsStore::SetInt("Gold", gold);
        PrefsStore::SetInt("Diamond", diamonds);
        std::string error;
        ASSERT_TRUE(tw.world.LoadScene(2, &error)) << error;
        tw.Advance(1.5f);
        Click("UI/MainMenu/ShopButton");
        tw.Advance(0.5f);
        shop = tw.world.Find(kShop)->GetComponent<GunShopManager>();
        buttons = tw.world.Find(kShop)->GetComponent<GunShopButtonsControl>();
        ASSERT_TRUE(shop && shop->GetObject()->ActiveInHierarchy());
    }
    // Taps the screen at the object's centre instead of invoking the button. It returns void
    // because gtest's ASSERT macros need that.
    void Click(const std::string& path) {
        platform::vec2 at;
        ASSERT_TRUE(platform::UiScreenCenter(tw.world.Find(path), &at)) << path;
        tw.Tap(at.x, at.y);
        tw.Advance(0.8f);  // the carousel glides to rest
    }
    // Taps the arrows until the gun is centred.
    void Centre(WeaponType type) {
        // The positions are compared afresh on each round, since a tap changes the centred gun.
        // The cap of 20 ends the loop if the carousel never arrives, and the assertion below it
        // reports that.
        for (int i = 0; i < 20 && Centred() != type; ++i) {
            const int want = shop->_gunData->IndexOf(type);
            const int at = shop->_gunData->IndexOf(Centred());
            Click(std::string(kShop) + (want > at ? "/Next" : "/Prev"));
        }
        ASSERT_EQ(Centred(), type);
    }
    // Reports Revolver when the buttons hold no current view, so that answer can mean the gun
    // itself or no view.
    WeaponType Centred() {
        GunMarketView* v = buttons->_gunMarketView.Get();
        return v ? v->gunShopModel.weaponType : WeaponType::Revolver;
    }
    // False for a missing object as well as for one that is inactive itself or under an inactive
    // parent.
    bool Shown(const std::string& rel) {
        Object* o = tw.world.Find(std::string(kShop) + "/" + rel);
        return o && o->ActiveInHierarchy();
    }
    // Stricter than Shown: a greyed button is still shown but not pressable, as Select is on the
    // gun already chosen.
    bool Pressable(const std::string& rel) {
        Object* o = tw.world.Find(std::string(kShop) + "/" + rel);
        auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
        return b && o->ActiveInHierarchy() && b->IsInteractable();
    }
    std::string TextOf(const std::string& rel) {
        Object* o = tw.world.Find(std::string(kShop) + "/" + rel);
        auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->PlainText() : "<none>";
    }

    // The world holds the loaded scene; the two pointers below only refer to components in it.
    test::TestWorld tw;
    GunShopManager* shop = nullptr;
    GunShopButtonsControl* buttons = nullptr;
};

TEST_F(GunShopTest, OpensOnTheSelectedGunWithEveryGunListed) {
    Open(0, 7);
    EXPECT_EQ(shop->Views().size(), GunShopData::Load()->guns.size());
    EXPECT_EQ(shop->_carousel->VisibleCount(), 15);
    EXPECT_EQ(Centred(), WeaponType::Pistol);  // the default gun
    EXPECT_EQ(TextOf("Buttons/Select/Label"), "已选择");
    EXPECT_FALSE(Pressable("Buttons/Select"));
    // A chapter's diamonds pay the default gun's first upgrade.
    EXPECT_EQ(TextOf("Buttons/Upgrade/Price"), "6");
    EXPECT_TRUE(Pressable("Buttons/Upgrade"));
    EXPECT_EQ(TextOf("Stats/Damage/Value"), "30");
    EXPECT_EQ(TextOf("Stats/Damage/Gain"), "+ 6");
    EXPECT_EQ(TextOf("Stats/Bullets/Gain"), "+ 2");
    EXPECT_FALSE(Shown("Buttons/Gold"));
}

TEST_F(GunShopTest, GoldBuyChargesOnlyTheGoldPriceAndSelectsTheGunForTheNextLevel) {
    // Both prices are affordable here, 700 gold and 7 diamonds, so the checks can tell which
    // currency was charged: 900 - 700 leaves 200 gold, and the 20 diamonds stay.
    Open(900, 20);
    Centre(WeaponType::MiniShotgun);
    EXPECT_TRUE(Shown("Buttons/Gold") && Shown("Buttons/Diamond"));
    EXPECT_EQ(TextOf("Buttons/Gold/Price"), "700");
    EXPECT_EQ(TextOf("Buttons/Diamond/Price"), "7");
    EXPECT_FALSE(Shown("Buttons/Select"));
    Click(std::string(kShop) + "/Buttons/Gold");
    EXPECT_EQ(GoldManager::Gold(), 200);
    EXPECT_EQ(DiamondManager::Diamond(), 20);
    const auto weapons = WeaponData::Load();
    EXPECT_TRUE(weapons->GetWeapon(WeaponType::MiniShotgun).IsBoughtWeapon());
    EXPECT_EQ(weapons->SelectedWeapon(), static_cast<int>(WeaponType::MiniShotgun));
    EXPECT_EQ(TextOf("Buttons/Select/Label"), "已选择");
    EXPECT_FALSE(Shown("Buttons/Gold"));
    // The bought gun is the one in hand in the next level.
    std::string error;
    // Nothing is handed over by the test, so the choice has to reach the next scene through what
    // the shop stored.
    ASSERT_TRUE(tw.world.LoadScene(3, &error)) << error;
    tw.Advance(0.5f);
    ASSERT_TRUE(WeaponController::instance);
    EXPECT_EQ(WeaponController::instance->currentWeapon, WeaponType::MiniShotgun);
}

// The buy actions test the balance themselves: a stale button or a second tap in the same
// frame never hands out a gun below its price.
TEST_F(GunShopTest, BuyActionsTestTheBalanceThemselves) {
    struct Case {
        const char* name;
        bool byGold;  // the gold button, else the diamond one
        int gold, diamonds;
        bool bought;
    };
    // The short cases miss the price by one, 699 of 700 gold and 6 of 7 diamonds, with plenty of
    // the other currency that must not help. The others cover one price but not two.
    const Case cases[] = {
        {"gold short", true, 699, 100, false},
        {"diamonds short", false, 10000, 6, false},
        {"gold enough", true, 1000, 0, true},
        {"diamonds enough", false, 0, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the gun bought in an earlier case, and also what SetUp wrote, so the cinematic
        // flag and the seasoned player are stored again.
        PrefsStore::DeleteAll();
        PrefsStore::SetInt("PlayedCinematicLevel", 1);
        test::SeasonedPlayer();
        Open(c.gold, c.diamonds);
        Centre(WeaponType::MiniShotgun);
        // Direct calls with no frame between them reach the buy action even where the button would
        // refuse a press.
        for (int tap = 0; tap < 2; ++tap)  // the same frame: a double tap
            c.byGold ? buttons->GoldWeapon() : buttons->DiamondWeapon();
        const auto& gun = WeaponData::Load()->GetWeapon(WeaponType::MiniShotgun);
        EXPECT_EQ(gun.IsBoughtWeapon(), c.bought);
        const bool gold = c.byGold;
        EXPECT_EQ(GoldManager::Gold(), c.gold - (c.bought && gold ? 700 : 0));
        // With enough money exactly one price goes: 1000 - 700 = 300 gold, or 9 - 7 = 2 diamonds.
        // The currency not used stays as it was.
        EXPECT_EQ(DiamondManager::Diamond(), c.diamonds - (c.bought && !gold ? 7 : 0));
    }
}

TEST_F(GunShopTest, UpgradesThroughEveryLevelToTheTopMarker) {
    Open(0, 100);
    // Taken once and read after each tap, so it has to refer to the same weapon data that the shop
    // changes.
    const auto& gun = WeaponData::Load()->GetWeapon(WeaponType::Pistol);
    // One price per level, 52 in all, which leaves 48 of the 100 diamonds.
    const int costs = 6 + 16 + 30;
    for (int level = 1; level <= 3; ++level) {
        ASSERT_TRUE(Pressable("Buttons/Upgrade")) << level;
        Click(std::string(kShop) + "/Buttons/Upgrade");
        EXPECT_EQ(gun.UpgradeLevel(), level);
    }
    EXPECT_EQ(DiamondManager::Diamond(), 100 - costs);
    EXPECT_TRUE(Shown("Buttons/Max"));
    EXPECT_FALSE(Shown("Buttons/Upgrade"));
    // The first upgrade adds 6 to the starting 30, and the other two add 12 together.
    EXPECT_EQ(TextOf("Stats/Damage/Value"), "48");
    EXPECT_EQ(TextOf("Stats/Damage/Gain"), "");
    EXPECT_EQ(TextOf("Stats/Bullets/Gain"), "");
    // Short of diamonds the upgrade does nothing, whatever the button shows.
    PrefsStore::SetInt("Diamond", 0);
    const auto& revolver = WeaponData::Load()->GetWeapon(WeaponType::Revolver);
    Centre(WeaponType::Revolver);
    EXPECT_FALSE(Pressable("Buttons/Upgrade"));
    // Called directly, since a tap on a button that is not interactable would not test the
    // action's own check.
    buttons->UpgradeWeapon();
    EXPECT_EQ(revolver.UpgradeLevel(), 0);
}

TEST_F(GunShopTest, FiltersShowOneGroupAndAllShowsEveryGun) {
    Open(0, 0);
    Click(std::string(kShop) + "/Slings");
    EXPECT_EQ(shop->_carousel->VisibleCount(), 1);
    EXPECT_EQ(Centred(), WeaponType::SlingShot);
    // Earned by ads: the progress shows; without a ready ad a press counts nothing.
    EXPECT_EQ(TextOf("Buttons/Ad/Count"), "0/3");
    EXPECT_TRUE(Shown("Buttons/Ad"));
    // Runs only without a ready ad, because a press could otherwise start one and the count would
    // no longer be certain.
    if (!RewardedAdReady()) {
        buttons->RWWeapon();
        EXPECT_EQ(TextOf("Buttons/Ad/Count"), "0/3");
    }
    Click(std::string(kShop) + "/Shotguns");
    EXPECT_EQ(shop->_carousel->VisibleCount(), 3);
    Click(std::string(kShop) + "/All");
    EXPECT_EQ(shop->_carousel->VisibleCount(), 15);
    // Closing and opening again shows every gun, from the selected one.
    Click(std::string(kShop) + "/Slings");
    // Closed with the one-gun filter still on; after All, the count of 15 on reopening would prove
    // nothing about the reset.
    Click(std::string(kShop) + "/CloseButton");
    EXPECT_FALSE(Shown(""));
    Click("UI/MainMenu/ShopButton");
    EXPECT_EQ(shop->_carousel->VisibleCount(), 15);
    EXPECT_EQ(Centred(), WeaponType::Pistol);
}

TEST(GunShopData, ValidateFindsBrokenLists) {
    GunShopData d;
    d.guns.resize(3);
    d.guns[0].weaponType = WeaponType::Pistol;
    d.guns[1].weaponType = WeaponType::Pistol;  // twice
    d.guns[2].weaponType = WeaponType::Guitar;  // not in a two-gun catalog
    d.guns[2].gunGroupType = GunGroupType::All;
    d.guns[0].buyTypes = {{BuyType::Gold, 0.5f}};  // charges 0
    // Four faults are planted: the repeated Pistol, the Guitar outside the catalog, All used as a
    // gun's own group, and a price that comes to 0.
    EXPECT_EQ(d.Validate(2).size(), 4u);
    EXPECT_TRUE(GunShopData::Load()->Validate(15).empty());
    EXPECT_EQ((BuyModel{BuyType::Gold, 1500.f}.Label()), "1500");
    // The fraction is dropped, not rounded, so 2.9 charges 2; a negative price charges 0 and
    // cannot pay the player.
    EXPECT_EQ((BuyModel{BuyType::Gold, 2.9f}.Price()), 2);
    EXPECT_EQ((BuyModel{BuyType::Gold, -50.f}.Price()), 0);
}

}  // namespace
