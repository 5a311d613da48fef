// The outfit catalog, the hands and health the worn outfit gives in a level, and the outfit
// shop of the level scene's main menu used through taps, on the real catalog and shop list.
#include <gtest/gtest.h>

#include <functional>

#include "core/EventManager.h"
#include "core/LevelData.h"
#include "economy/GoldManager.h"
#include "outfits/OutFitShopFilter.h"
#include "outfits/OutfitData.h"
#include "outfits/OutfitManager.h"
#include "outfits/OutfitMarketView.h"
#include "outfits/OutfitShopButtonsControl.h"
#include "outfits/OutfitShopData.h"
#include "outfits/OutfitShopManager.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "player/PlayerHealth.h"
#include "services/AdsFixture.h"
#include "support/TestWorld.h"
#include "weapons/WeaponData.h"
#include "weapons/WeaponManager.h"

using platform::Object;
using platform::PrefsStore;

namespace {

constexpr const char* kShop = "UI/OutfitShop";

class OutfitTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelData::ClearCache();
        std::string error;
        ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
        PrefsStore::SetInt("PlayedCinematicLevel", 1);
    }
    void Load() {
        std::string error;
        ASSERT_TRUE(tw.world.LoadScene(2, &error)) << error;
        tw.Advance(1.5f);
    }
    void OpenShop(int gold) {
        PrefsStore::SetInt("Gold", gold);
        Load();
        Click("UI/MainMenu/OutfitButton");
        shop = tw.world.Find(kShop)->GetComponent<OutfitShopManager>();
        buttons = tw.world.Find(kShop)->GetComponent<OutfitShopButtonsControl>();
        ASSERT_TRUE(shop && shop->GetObject()->ActiveInHierarchy());
    }
    void Click(const std::string& path) {
        platform::vec2 at;
        ASSERT_TRUE(platform::UiScreenCenter(tw.world.Find(path), &at)) << path;
        tw.Tap(at.x, at.y);
        tw.Advance(0.8f);  // the carousel glides to rest
    }
    void Centre(OutfitType type) {
        for (int i = 0; i < 10 && Centred() != type; ++i)
            Click(std::string(kShop) +
                  (shop->_shopData->IndexOf(type) > shop->_shopData->IndexOf(Centred()) ? "/Next"
                                                                                        : "/Prev"));
        ASSERT_EQ(Centred(), type);
    }
    OutfitType Centred() {
        OutfitMarketView* v = buttons->_outfitMarketView.Get();
        return v ? v->outfitShopModel.outfitType : OutfitType::MikiHand;
    }
    // The look the hands wear ("Outfit look.outfits.Robo").
    std::string Worn() {
        auto* outfits = tw.world.FindObjectOfType<OutfitManager>();
        Object* hands = outfits ? outfits->HandsFor(0) : nullptr;
        if (!hands) return "<no hands>";
        std::string worn;
        for (size_t i = 0; i < hands->transform().ChildCount(); ++i) {
            Object* c = hands->transform().GetChild(i)->GetObject();
            if (c->ActiveSelf() && !c->IsDestroying()) worn += c->Name();
        }
        return worn;
    }
    int Health() {
        auto* h = tw.world.FindObjectOfType<PlayerHealth>();
        return h ? h->playerHealth : -1;
    }
    std::string TextOf(const std::string& rel) {
        Object* o = tw.world.Find(std::string(kShop) + "/" + rel);
        auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->PlainText() : "<none>";
    }

    test::TestWorld tw;
    OutfitShopManager* shop = nullptr;
    OutfitShopButtonsControl* buttons = nullptr;
};

}  // namespace

TEST(OutfitCatalog, TheStoredSelectionNeverIndexesPastTheCatalog) {
    test::TestWorld tw;
    const auto data = OutfitData::Load();
    ASSERT_TRUE(data->Validate().empty());
    ASSERT_GE(data->outfits.size(), 6u);
    EXPECT_EQ(&data->GetOutfit(99), &data->outfits.back());
    EXPECT_EQ(&data->GetOutfit(-4), &data->outfits.front());
    for (int damaged : {6, 99, -1, 1 << 30}) {
        SCOPED_TRACE(damaged);
        PrefsStore::SetInt("SelectedOutfit", damaged);
        // The default outfit, which a fresh install wears, and the repair is kept.
        EXPECT_EQ(&data->GetSelectedOutfit(), &data->outfits[0]);
        EXPECT_EQ(PrefsStore::GetInt("SelectedOutfit"), 0);
    }
    // Every outfit of the shop list is one of the catalog, and the healths differ.
    const auto list = OutfitShopData::Load();
    EXPECT_TRUE(list->Validate(static_cast<int>(data->outfits.size())).empty());
    for (size_t i = 1; i < data->outfits.size(); ++i)
        EXPECT_GT(data->outfits[i].healthValue, data->outfits[i - 1].healthValue);
}

TEST(OutfitCatalog, TheHandGunAndTheGauntletHaveTheirOwnHands) {
    test::TestWorld tw;
    const Outfit& robo = OutfitData::Load()->GetOutfit(OutfitType::RoboHand);
    EXPECT_EQ(OutfitManager::LookFor(robo, 10).name, "look/outfits/RoboHandGun");
    EXPECT_EQ(OutfitManager::LookFor(robo, 16).name, "look/outfits/RoboGaunlet");
    // No noodle-gun look: the ordinary hands.
    EXPECT_EQ(OutfitManager::LookFor(robo, 19).name, "look/outfits/Robo");
    EXPECT_EQ(OutfitManager::LookFor(robo, 3).name, "look/outfits/Robo");
}

TEST_F(OutfitTest, TheLevelStartsWithTheWornOutfitsHandsAndHealth) {
    PrefsStore::SetInt("SelectedOutfit", static_cast<int>(OutfitType::RoboHand));
    Load();
    EXPECT_EQ(Health(), 170);
    EXPECT_EQ(Worn(), "Outfit look.outfits.Robo");
    // The hand gun puts the outfit's hand-gun hands on, another gun the ordinary ones again;
    // each selection gives the outfit's health back.
    tw.world.FindObjectOfType<PlayerHealth>()->GetDamage(50);
    const auto weapons = WeaponData::Load();
    weapons->SetGun(static_cast<int>(WeaponType::HandGun));
    tw.Step();
    EXPECT_EQ(Worn(), "Outfit look.outfits.RoboHandGun");
    EXPECT_EQ(Health(), 170);
    weapons->SetGun(static_cast<int>(WeaponType::Revolver));
    tw.Step();
    EXPECT_EQ(Worn(), "Outfit look.outfits.Robo");
}

TEST_F(OutfitTest, BuyingInTheShopDressesTheHandsAndTheNextLevelStartsWithItsHealth) {
    OpenShop(1500);
    EXPECT_EQ(Centred(), OutfitType::MikiHand);
    EXPECT_EQ(TextOf("Buttons/Select/Label"), "已选择");
    EXPECT_EQ(TextOf("Stats/Health/Gain"), "+ 100");
    Centre(OutfitType::SpaceHand);
    EXPECT_EQ(TextOf("Stats/Health/Gain"), "+ 120");
    EXPECT_EQ(TextOf("Buttons/Gold/Price"), "600");
    std::vector<int> selected;
    // Heard while the shop lives (the catalog outlives the test).
    OutfitData::Load()->OnSelectOutfit.Subscribe(
        shop, std::function<void(const Outfit*)>(
                  [&](const Outfit* o) { selected.push_back(static_cast<int>(o->outfit)); }));
    Click(std::string(kShop) + "/Buttons/Gold");
    EXPECT_EQ(GoldManager::Gold(), 900);
    EXPECT_EQ(PrefsStore::GetInt("SelectedOutfit"), 1);
    EXPECT_EQ(PrefsStore::GetInt("IsBoughtSpaceHand"), 1);
    EXPECT_EQ(selected, (std::vector<int>{1}));
    EXPECT_EQ(TextOf("Buttons/Select/Label"), "已选择");
    // The menu's level sees the new hands and health at once, and so does the next load.
    EXPECT_EQ(Worn(), "Outfit look.outfits.Space");
    EXPECT_EQ(Health(), 120);
    selected.clear();
    Load();
    EXPECT_EQ(Health(), 120);
    EXPECT_EQ(Worn(), "Outfit look.outfits.Space");
}

TEST_F(OutfitTest, TheBuyActionsCheckTheWalletThemselves) {
    OpenShop(1000);
    Centre(OutfitType::INFHand);  // 1200 gold or 12 diamonds
    EXPECT_FALSE(buttons->_goldButton->IsInteractable());
    // A press that reaches the action anyway (a stale button) buys nothing.
    buttons->GoldWeapon();
    buttons->DiamondWeapon();
    tw.Step();
    EXPECT_EQ(GoldManager::Gold(), 1000);
    EXPECT_EQ(PrefsStore::GetInt("IsBoughtINFHand"), 0);
    EXPECT_EQ(PrefsStore::GetInt("SelectedOutfit"), 0);
    // The select action never puts on an outfit that is not owned.
    buttons->SelectWeapon();
    EXPECT_EQ(PrefsStore::GetInt("SelectedOutfit"), 0);
}

TEST_F(OutfitTest, TheAllFilterShowsEveryOutfitAndTheFreeOneIsOwned) {
    OpenShop(0);
    std::vector<int> sent;
    EventManager::OnSetFilter.Subscribe(
        shop, std::function<void(int)>([&](int g) { sent.push_back(g); }));
    Click(std::string(kShop) + "/Hands");
    Click(std::string(kShop) + "/All");
    EXPECT_EQ(sent, (std::vector<int>{0, -1}));
    int shown = 0;
    for (OutfitMarketView* v : shop->Views()) shown += v->GetObject()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, static_cast<int>(OutfitShopData::Load()->outfits.size()));
    // The first outfit has an empty buy list: owned without a buy.
    EXPECT_TRUE(shop->Views().front()->IsOwned());
    EXPECT_FALSE(shop->Views().back()->IsOwned());
}

namespace {

// The shop on a scripted ad service that always has an ad.
class OutfitAdTest : public OutfitTest {
protected:
    void SetUp() override {
        platform::AdMediationService::SetInstanceForTests(&ads);
        ads.initialized = true;
        OutfitTest::SetUp();
    }
    void TearDown() override { platform::AdMediationService::SetInstanceForTests(nullptr); }
    ScriptedAds ads;
};

}  // namespace

TEST_F(OutfitAdTest, TheNinjaIsEarnedWithItsFifthWatchedAd) {
    OpenShop(0);
    if (auto* remote = tw.world.FindObjectOfType<RemoteConfigManager>())
        remote->_RWRemainingCount = 10;
    Centre(OutfitType::NinjaHand);
    EXPECT_EQ(TextOf("Buttons/Ad/Count"), "0/5");
    for (int watched = 1; watched <= 5; ++watched) {
        SCOPED_TRACE(watched);
        ads.ready = true;
        ScriptedAds::Loaded();
        tw.Step();
        Click(std::string(kShop) + "/Buttons/Ad");
        if (watched == 3) {
            ScriptedAds::Hidden();  // closed early: this one does not count
            tw.Advance(0.3f);
            EXPECT_EQ(PrefsStore::GetInt("NinjaHandRW"), 2);
            ads.ready = true;
            ScriptedAds::Loaded();
            tw.Step();
            Click(std::string(kShop) + "/Buttons/Ad");
        }
        ScriptedAds::Rewarded();
        tw.Advance(0.9f);
        EXPECT_EQ(PrefsStore::GetInt("NinjaHandRW"), watched);
        EXPECT_EQ(PrefsStore::GetInt("IsBoughtNinjaHand"), watched == 5 ? 1 : 0);
    }
    EXPECT_EQ(PrefsStore::GetInt("SelectedOutfit"), static_cast<int>(OutfitType::NinjaHand));
    EXPECT_EQ(Health(), 200);
}
