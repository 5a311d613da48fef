// The offers around a level in the real chapter-one scenes, played headless the way a person
// taps, with the ad stand-in's short ads: the lent gun at the start, the multiplier spin on the
// win panel, the level-end chest and the level-end gun shop.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/LevelData.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/RewardedReady.h"
#include "economy/TryGunController.h"
#include "hud/DynamiteCanvas.h"
#include "levelend/LevelEndChestBox.h"
#include "levelend/LevelEndChestController.h"
#include "levelend/LevelEndShopBoxControl.h"
#include "levelend/LevelEndShopController.h"
#include "levelend/SpinControl.h"
#include "levelend/SpinPart.h"
#include "missions/MissionWinCanvasControl.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/outside/AdsHouseAdView.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "services/AdControl.h"
#include "services/AdMediationControl.h"
#include "support/OutsideTest.h"
#include "support/TestWorld.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponData.h"

using platform::Object;
using platform::PrefsStore;

namespace {

class OffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelData::ClearCache();
        std::string error;
        ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
        PrefsStore::SetInt("PlayedCinematicLevel", 1);
        PrefsStore::SetInt(DynamiteCanvas::kProgressKey, 100);  // straight on after the offers
        tw.world.OnSceneLoaded.Listen([this](int index) { loads.push_back(index); });
    }
    void TearDown() override { platform::Time::SetTimeScale(1.f); }

    // Ads as for a player who has played before: ready quickly, watched in half a second and
    // closed by the test (or by itself when `autoClose`).
    void WithAds(bool autoClose = true) {
        ads_ = std::make_unique<test::FreshServices>();
        for (auto [key, value] : {std::pair{"ads.standIn.initDelaySeconds", "0"},
                                  {"ads.standIn.loadDelaySeconds", "0.1"},
                                  {"ads.standIn.adSeconds", "0.5"}})
            platform::ServiceSettings::Override(key, value);
        platform::ServiceSettings::Override("ads.standIn.autoClose",
                                            autoClose ? "always" : "never");
        PrefsStore::SetInt("FirstPlayRW", 1);
    }
    void Load(int level) {
        platform::Time::SetTimeScale(1.f);  // a paused offer of the scene before
        PrefsStore::SetInt("LastLevel", level);
        std::string error;
        ASSERT_TRUE(tw.world.LoadScene(2 + level, &error)) << error;
        tw.Advance(1.f);
        loads.clear();
        if (ads_) {
            ASSERT_TRUE(test::StepUntil(tw, [] { return RewardedAdReady(); }));
        }
    }
    // Wins level `level` and presses next once the win panel's buttons open.
    void WinAndGoOn(int level) {
        Load(level);
        tw.Tap(540, 1000);
        EventManager::OnWin.Raise();
        tw.Advance(4.7f);
        Click("UI/WinPanel/Card/NextButton");
        tw.Step();
    }
    // Watches the ad now on screen to its end (closed by itself).
    void WatchAd() {
        ASSERT_NE(tw.world.FindObjectOfType<platform::AdsHouseAdView>(), nullptr);
        ASSERT_TRUE(test::StepUntil(
            tw, [this] { return !tw.world.FindObjectOfType<platform::AdsHouseAdView>(); }));
        tw.Step(2);
    }
    bool Shown(const std::string& path) {
        Object* o = tw.world.Find(path);
        return o && o->ActiveInHierarchy();
    }
    bool Pressable(const std::string& path) {
        Object* o = tw.world.Find(path);
        auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
        return b && o->ActiveInHierarchy() && b->IsInteractable();
    }
    void Click(const std::string& path) {
        platform::vec2 at;
        ASSERT_TRUE(platform::UiScreenCenter(tw.world.Find(path), &at)) << path;
        tw.Tap(at.x, at.y);
    }
    std::string TextOf(const std::string& path) {
        Object* o = tw.world.Find(path);
        auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->PlainText() : "<none>";
    }
    template <class T>
    T* At(const std::string& path) {
        Object* o = tw.world.Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    test::TestWorld tw;
    std::vector<int> loads;
    std::unique_ptr<test::FreshServices> ads_;
};

// --- The level-end chest (Railway Yard, chapter one's fourth level)

const std::string kBag = "UI/LevelEndChest/Panel/Card/Bags/Bag";

TEST_F(OffersTest, TheChestPaysAFreeBagThenTwoAdBagsAndGoesOn) {
    WithAds();
    WinAndGoOn(3);
    ASSERT_TRUE(Shown("UI/LevelEndChest/Panel"));
    EXPECT_FALSE(Shown("UI/WinPanel"));
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 4);  // the progress moved on before the chest
    auto* chest = LevelEndChestController::Instance();
    ASSERT_NE(chest, nullptr);
    // Every amount is drawn from its table; the label announces the largest, never a sum.
    const std::set<int> free{300, 400, 500}, bags{1000, 1100, 1200, 1300, 1400};
    EXPECT_EQ(free.count(chest->freeAmount), 1u) << chest->freeAmount;
    int largest = 0;
    for (int i = 0; i < 3; ++i) {
        const int a = At<LevelEndChestBox>(kBag + std::to_string(i))->_amount;
        EXPECT_EQ(bags.count(a), 1u) << a;
        largest = std::max(largest, a);
    }
    EXPECT_EQ(TextOf("UI/LevelEndChest/Panel/Card/Total/Amount"), "+" + std::to_string(largest));

    const int before = GoldManager::Gold();
    Click(kBag + "0/FreeButton");
    EXPECT_EQ(GoldManager::Gold(), before + chest->freeAmount);
    EXPECT_EQ(TextOf(kBag + "0/Amount"), "+" + std::to_string(chest->freeAmount));
    EXPECT_TRUE(Shown(kBag + "0/Check"));
    tw.Step();
    EXPECT_EQ(tw.world.Find(kBag + "1/FreeButton"), nullptr);  // the others' free buttons go
    EXPECT_FALSE(Shown(kBag + "1/AdButton"));
    tw.Advance(1.1f);
    EXPECT_TRUE(Shown(kBag + "1/AdButton"));
    EXPECT_TRUE(At<platform::Animator>(kBag + "1/Bag")->IsInState("Close"));
    EXPECT_FALSE(Shown("UI/LevelEndChest/Panel/Card/NoThanks"));
    tw.Advance(1.f);
    EXPECT_TRUE(Pressable("UI/LevelEndChest/Panel/Card/NoThanks"));

    // Two bags for two ads; the second leads on by itself a second later.
    const int bag1 = At<LevelEndChestBox>(kBag + "1")->_amount;
    const int bag2 = At<LevelEndChestBox>(kBag + "2")->_amount;
    const int afterFree = GoldManager::Gold();
    Click(kBag + "1/AdButton");
    WatchAd();
    EXPECT_EQ(GoldManager::Gold(), afterFree + bag1);
    EXPECT_TRUE(Shown(kBag + "1/Amount"));
    EXPECT_TRUE(loads.empty());
    ASSERT_TRUE(test::StepUntil(tw, [] { return RewardedAdReady(); }));
    Click(kBag + "2/AdButton");
    WatchAd();
    EXPECT_EQ(GoldManager::Gold(), afterFree + bag1 + bag2);
    EXPECT_FALSE(Shown("UI/LevelEndChest/Panel/Card/NoThanks"));
    tw.Advance(4.f);
    EXPECT_EQ(loads, (std::vector<int>{6}));
}

TEST_F(OffersTest, WithoutAReadyAdTheChestIsSkipped) {
    WinAndGoOn(3);
    EXPECT_FALSE(Shown("UI/LevelEndChest/Panel"));
    tw.Advance(2.f);
    EXPECT_EQ(loads, (std::vector<int>{6}));
}

TEST_F(OffersTest, NoThanksOnTheChestFillsTheDynamitePanelFirstWhileItIsBelow100) {
    WithAds();
    PrefsStore::SetInt(DynamiteCanvas::kProgressKey, 40);
    WinAndGoOn(3);
    Click(kBag + "1/FreeButton");
    tw.Advance(2.2f);
    Click("UI/LevelEndChest/Panel/Card/NoThanks");
    tw.Step();
    EXPECT_FALSE(Shown("UI/LevelEndChest/Panel"));
    EXPECT_TRUE(Shown("UI/DynamiteCanvas/Panel"));
    EXPECT_EQ(DynamiteCanvas::CompletedDynamite(), 80);
    EXPECT_TRUE(loads.empty());
}

// --- The level-end gun shop (The Bank: Hand Gun 30 % off, Mini Shotgun 20 % off)

const std::string kGun1 = "UI/LevelEndShop/Panel/Card/Gun1/";
const std::string kGun2 = "UI/LevelEndShop/Panel/Card/Gun2/";

TEST(LevelEndShopPrices, TheDiscountIsTakenInSinglePrecisionAndTruncated) {
    const struct {
        float price;
        int discount, charged;
    } cases[] = {{1000, 30, 700}, {999, 15, 849}, {500, 30, 350}, {7, 20, 5},
                 {1500, 0, 1500}, {1500, 99, 15}, {3, 50, 1},     {0, 30, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelEndShopBoxControl::Discounted(c.price, c.discount), c.charged)
            << c.price << " at " << c.discount << "%";
}

TEST_F(OffersTest, TheLevelEndShopSellsTwoGunsAtADiscountAndGoesOnAfterTheSecond) {
    PrefsStore::SetInt("Gold", 2000);
    PrefsStore::SetInt("Diamond", 3);  // 4 with the level's
    const int selected = WeaponData::Load()->SelectedWeapon();
    WinAndGoOn(2);
    ASSERT_TRUE(Shown("UI/LevelEndShop/Panel"));
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 3);
    EXPECT_EQ(TextOf(kGun1 + "Name"), WeaponData::Load()->GetWeapon(WeaponType::HandGun).name);
    EXPECT_EQ(TextOf(kGun1 + "Old/Amount"), "500");
    EXPECT_EQ(TextOf(kGun1 + "Discount"), "%30");
    EXPECT_EQ(TextOf(kGun1 + "GoldButton/Price"), "350");
    EXPECT_FALSE(Shown(kGun1 + "DiamondButton"));
    // Mini Shotgun: 700 gold or 7 diamonds, each at its own discounted price.
    EXPECT_EQ(TextOf(kGun2 + "GoldButton/Price"), "560");
    EXPECT_EQ(TextOf(kGun2 + "DiamondButton/Price"), "5");
    EXPECT_EQ(TextOf("UI/LevelEndShop/Panel/Card/AdGold/Amount"), "50");

    auto* box2 = At<LevelEndShopBoxControl>(kGun2);
    box2->BuyWithDiamond();  // 4 diamonds do not pay 5
    EXPECT_FALSE(box2->Bought());
    EXPECT_EQ(DiamondManager::Diamond(), 4);

    Click(kGun1 + "GoldButton");
    const auto weapons = WeaponData::Load();
    EXPECT_EQ(GoldManager::Gold(), 2140 - 350);
    EXPECT_TRUE(weapons->GetWeapon(WeaponType::HandGun).IsBoughtWeapon());
    EXPECT_EQ(weapons->SelectedWeapon(), static_cast<int>(WeaponType::HandGun));
    EXPECT_NE(selected, weapons->SelectedWeapon());
    EXPECT_FALSE(Shown(kGun1 + "GoldButton"));
    EXPECT_FALSE(Shown(kGun1 + "Discount"));
    tw.Step();
    EXPECT_TRUE(loads.empty());

    Click(kGun2 + "GoldButton");
    EXPECT_EQ(GoldManager::Gold(), 2140 - 350 - 560);
    box2->BuyWithDiamond();  // bought already: the other currency does not pay again
    EXPECT_EQ(DiamondManager::Diamond(), 4);
    tw.Advance(2.5f);
    EXPECT_EQ(loads, (std::vector<int>{5}));  // right after the second gun
}

TEST_F(OffersTest, OwnedGunsAreNotOfferedAndWithBothOwnedTheShopIsSkipped) {
    const auto weapons = WeaponData::Load();
    weapons->GetWeapon(WeaponType::HandGun).SetIsBoughtWeapon(true);
    PrefsStore::SetInt("Gold", 600);
    WinAndGoOn(2);
    ASSERT_TRUE(Shown("UI/LevelEndShop/Panel"));
    EXPECT_FALSE(Shown(kGun1));
    ASSERT_TRUE(Shown(kGun2));
    Click(kGun2 + "GoldButton");  // the only gun of the offer: on at once
    tw.Advance(2.5f);
    EXPECT_EQ(loads, (std::vector<int>{5}));

    weapons->GetWeapon(WeaponType::MiniShotgun).SetIsBoughtWeapon(true);
    loads.clear();
    tw.world.Find("UI/WinPanel");  // the next scene is up
    WinAndGoOn(2);
    EXPECT_FALSE(Shown("UI/LevelEndShop/Panel"));
    tw.Advance(2.5f);
    EXPECT_EQ(loads, (std::vector<int>{5}));
}

// --- The multiplier spin on the win panel

TEST_F(OffersTest, TheSpinPaysTheLevelTimesTheStoppedMultiplierMinusOne) {
    // The Outlaw's Den pays 200 gold and 3 diamonds.
    const struct {
        int zone;  // -1: the arrow entered none yet
        int gold, diamonds;
    } cases[] = {{1, 400, 6}, {2, 800, 12}, {-1, 200, 3}};
    for (const auto& c : cases) {
        PrefsStore::SetInt("Gold", 0);
        PrefsStore::SetInt("Diamond", 0);
        Load(4);
        EventManager::OnWin.Raise();
        tw.Advance(4.7f);
        auto* spin = At<SpinControl>("UI/WinPanel/Card/MultiplyButton");
        ASSERT_NE(spin, nullptr);
        spin->_currentPart = nullptr;
        if (c.zone >= 0)
            spin->SetPart(At<SpinPart>("UI/WinPanel/Card/Bar/Zone" + std::to_string(c.zone)));
        const int gold = GoldManager::Gold(), diamonds = DiamondManager::Diamond();
        spin->SuccessRewarded();
        spin->SuccessRewarded();  // a late second answer pays nothing more
        EXPECT_EQ(GoldManager::Gold() - gold, c.gold) << c.zone;
        EXPECT_EQ(DiamondManager::Diamond() - diamonds, c.diamonds) << c.zone;
    }
}

TEST_F(OffersTest, TheArrowStopsOnThePressAndTheSegmentUnderItIsHighlighted) {
    WithAds(false);
    Load(0);  // 100 gold
    EventManager::OnWin.Raise();
    tw.Advance(4.7f);
    ASSERT_TRUE(
        test::StepUntil(tw, [this] { return Pressable("UI/WinPanel/Card/MultiplyButton"); }));
    ASSERT_TRUE(Shown("UI/WinPanel/Card/Bar"));
    auto* arrow = At<platform::Animator>("UI/WinPanel/Card/Bar");
    arrow->SetEnabled(false);  // place the arrow by hand
    platform::Transform& needle = tw.world.Find("UI/WinPanel/Card/Bar/Needle")->transform();
    auto scaleOf = [&](int zone) {
        return tw.world.Find("UI/WinPanel/Card/Bar/Zone" + std::to_string(zone) + "/Label")
            ->transform()
            .LocalScale()
            .x;
    };
    needle.SetLocalPosition({0, 0, 0});  // the x5 segment
    tw.Advance(0.2f);
    EXPECT_EQ(TextOf("UI/WinPanel/Card/MultiplyButton/Amount"), "+400");
    EXPECT_FLOAT_EQ(scaleOf(2), 1.3f);
    needle.SetLocalPosition({-280, 0, 0});  // then x2: only it stands out
    tw.Advance(0.2f);
    EXPECT_EQ(TextOf("UI/WinPanel/Card/MultiplyButton/Amount"), "+100");
    EXPECT_FLOAT_EQ(scaleOf(0), 1.3f);
    EXPECT_FLOAT_EQ(scaleOf(2), 1.f);

    arrow->SetEnabled(true);
    Click("UI/WinPanel/Card/MultiplyButton");
    EXPECT_FALSE(arrow->Enabled());  // stopped while the ad shows
    EXPECT_FALSE(Pressable("UI/WinPanel/Card/MultiplyButton"));
    auto* view = tw.world.FindObjectOfType<platform::AdsHouseAdView>();
    ASSERT_NE(view, nullptr);
    view->skipButton->onClick.Invoke();  // closed early: no reward, the arrow swings on
    tw.Step(2);
    EXPECT_TRUE(arrow->Enabled());
    EXPECT_TRUE(Pressable("UI/WinPanel/Card/MultiplyButton"));
}

TEST_F(OffersTest, WithoutAnAdTheSpinWaitsHiddenAndComesBackWhenOneLoads) {
    Load(0);
    // No ad service: nothing is ever ready and only the test says when an ad has loaded.
    ASSERT_NE(AdMediationControl::Instance(), nullptr);
    platform::Destroy(AdMediationControl::Instance()->GetObject());
    tw.Step();
    EventManager::OnWin.Raise();
    tw.Advance(4.7f);
    EXPECT_FALSE(Shown("UI/WinPanel/Card/Bar"));
    EXPECT_FALSE(Pressable("UI/WinPanel/Card/MultiplyButton"));
    AdControl::OnLoadRewarded.Raise(true);
    ASSERT_TRUE(Shown("UI/WinPanel/Card/Bar"));
    EXPECT_TRUE(Pressable("UI/WinPanel/Card/MultiplyButton"));
    tw.Step();
    // The segments, first shown now, still tell the spin where the arrow is.
    At<platform::Animator>("UI/WinPanel/Card/Bar")->SetEnabled(false);
    platform::Transform& needle = tw.world.Find("UI/WinPanel/Card/Bar/Needle")->transform();
    for (float x : {-280.f, 0.f}) {  // from x2 over to x5
        needle.SetLocalPosition({x, 0, 0});
        tw.Advance(0.2f);
    }
    EXPECT_EQ(TextOf("UI/WinPanel/Card/MultiplyButton/Amount"), "+400");
    // The press finds no ad after all: the button locks and nothing is paid.
    Click("UI/WinPanel/Card/MultiplyButton");
    EXPECT_FALSE(Pressable("UI/WinPanel/Card/MultiplyButton"));
    EXPECT_FALSE(At<SpinControl>("UI/WinPanel/Card/MultiplyButton")->Paid());
}

// --- The try-gun offer (Main Street lends the Shotgun)

TEST_F(OffersTest, TheLentGunFightsThisLevelOnlyAndTheGameResumesAfterTheAd) {
    WithAds(false);  // the player closes the ad after the reward
    const auto weapons = WeaponData::Load();
    const int selected = weapons->SelectedWeapon();
    Load(1);
    tw.Tap(540, 1000);
    auto* offer = TryGunController::Instance();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->PanelShown());
    EXPECT_EQ(platform::Time::TimeScale(), 0.f);
    const Weapon& shotgun = weapons->GetWeapon(WeaponType::Shotgun);
    EXPECT_EQ(TextOf("UI/TryGun/Panel/Card/Damage/Value"), std::to_string(shotgun.DamageBody()));
    EXPECT_EQ(TextOf("UI/TryGun/Panel/Card/Bullets/Value"), std::to_string(shotgun.BulletCount()));
    tw.Advance(0.5f);
    Click("UI/TryGun/Panel/Card/TryButton");
    EXPECT_FALSE(Pressable("UI/TryGun/Panel/Card/TryButton"));  // one ad per press
    auto* view = tw.world.FindObjectOfType<platform::AdsHouseAdView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test::StepUntil(tw, [&] { return view->closeButton->GetObject()->ActiveSelf(); }));
    tw.Step(3);  // the reward is in: the offer closed behind the ad
    EXPECT_FALSE(offer->PanelShown());
    EXPECT_EQ(platform::Time::TimeScale(), 0.f);  // the level still waits behind the ad
    view->closeButton->onClick.Invoke();
    tw.Step(2);
    EXPECT_EQ(platform::Time::TimeScale(), 1.f);  // and runs once the ad is closed
    ASSERT_NE(WeaponController::instance.Get(), nullptr);
    EXPECT_EQ(WeaponController::instance->bulletCount, shotgun.BulletCount());
    EXPECT_EQ(TextOf("UI/InGameUI/Ammo/BulletText"),
              std::to_string(shotgun.BulletCount()) + "/" + std::to_string(shotgun.BulletCount()));
    // Lent, not given.
    EXPECT_EQ(weapons->SelectedWeapon(), selected);
    EXPECT_FALSE(shotgun.IsBoughtWeapon());
}

TEST_F(OffersTest, DecliningTheLentGunResumesWithTheOwnGun) {
    // By its button or by the back key: either presses "no thanks".
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "button");
        WithAds();
        Load(1);
        tw.Tap(540, 1000);
        ASSERT_TRUE(TryGunController::Instance()->PanelShown());
        tw.Advance(0.5f);
        if (byBackKey) {
            platform::Input::KeyPress(platform::Key::Back);
            tw.Step();
        } else {
            Click("UI/TryGun/Panel/Card/NoThanks");
        }
        EXPECT_FALSE(TryGunController::Instance()->PanelShown());
        EXPECT_EQ(platform::Time::TimeScale(), 1.f);
    }
    EXPECT_EQ(WeaponController::instance->bulletCount,
              WeaponData::Load()->GetSelectedWeapon().BulletCount());
}

TEST_F(OffersTest, AnOwnedLentGunGivesWayToARandomUnownedOneAndWithAllOwnedThereIsNone) {
    WithAds();
    const auto weapons = WeaponData::Load();
    weapons->GetWeapon(WeaponType::Shotgun).SetIsBoughtWeapon(true);
    std::set<WeaponType> offered;
    for (int seed = 1; seed <= 6; ++seed) {
        platform::Random::Seed(static_cast<uint32_t>(seed));
        Load(1);
        tw.Tap(540, 1000);
        auto* offer = TryGunController::Instance();
        ASSERT_TRUE(offer->PanelShown());
        EXPECT_FALSE(weapons->GetWeapon(offer->_weaponType).IsBoughtWeapon());
        offered.insert(offer->_weaponType);
    }
    EXPECT_GT(offered.size(), 1u);  // chosen afresh each time
    for (const Weapon& w : weapons->weapons) w.SetIsBoughtWeapon(true);
    Load(1);
    tw.Tap(540, 1000);
    EXPECT_FALSE(TryGunController::Instance()->PanelShown());
    EXPECT_EQ(platform::Time::TimeScale(), 1.f);
}

TEST_F(OffersTest, AMissionLendsNoGunEvenWithAnAdReady) {
    WithAds();
    Load(1);
    MissionWinCanvasControl::SetIsOpenMissionLevel(true);
    tw.Tap(540, 1000);
    EXPECT_FALSE(TryGunController::Instance()->PanelShown());
    EXPECT_EQ(platform::Time::TimeScale(), 1.f);
    MissionWinCanvasControl::SetIsOpenMissionLevel(false);
}

TEST_F(OffersTest, WithoutAReadyAdNoGunIsLent) {
    Load(1);
    tw.Tap(540, 1000);
    EXPECT_FALSE(TryGunController::Instance()->PanelShown());
    EXPECT_EQ(platform::Time::TimeScale(), 1.f);
}

// --- Content checks

TEST(LevelEndChecks, AnOfferNeedsGunsOfTheShopDistinctAndDiscountsBelow100) {
    test::TestWorld tw;
    const platform::ContentChecks::Named* check = nullptr;
    for (const auto& c : platform::ContentChecks::All())
        if (c.name == "LevelEndOffers") check = &c;
    ASSERT_NE(check, nullptr);
    const std::string root = platform::Assets::Root();
    const std::string dir = test::ScratchDir("levelend_offers");
    std::filesystem::create_directories(dir + "/data");
    std::filesystem::copy_file(root + "/data/GunShopData.json", dir + "/data/GunShopData.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir + "/data/LevelData.json") << R"({"firstLevel": 2, "_chapters": [{"_levels": [
        {"levelEndChest": true, "tryGun": true, "weaponType": "Shotgun"},
        {"levelEndShop": true, "weaponType1": "HandGun", "disCount1": 30,
         "weaponType2": "MiniShotgun", "disCount2": 0, "levelEndRwCount": 50},
        {"levelEndShop": true, "weaponType1": "HandGun", "disCount1": 100,
         "weaponType2": "HandGun", "disCount2": -5, "levelEndRwCount": -1}]}]})";
    platform::Assets::SetRoot(dir);
    platform::ContentReport report("project");
    check->project({}, report);
    platform::Assets::SetRoot(root);
    std::string all;
    for (auto& p : report.Problems()) all += p.message + "\n";
    EXPECT_EQ(report.Problems().size(), 4u) << all;  // twice, 100, -5, -1
    EXPECT_EQ(all.find("level 0"), std::string::npos) << all;
    EXPECT_EQ(all.find("level 1"), std::string::npos) << all;
    EXPECT_NE(all.find("offers HandGun twice"), std::string::npos) << all;
}

}  // namespace
