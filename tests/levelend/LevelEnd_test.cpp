// The win and fail panels of the level UI in the real chapter-one scenes, played headless the
// way a person taps, and the level-end rewards they pay.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "levelend/FailPanel.h"
#include "levelend/HintData.h"
#include "levelend/LevelEndClaim.h"
#include "levelend/LevelEndGold.h"
#include "levelend/WinPanel.h"
#include "levelend/WinRewardedControl.h"
#include "platform/anim/Animator.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/Time.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using platform::Object;
using platform::PrefsStore;

namespace {

class LevelEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelData::ClearCache();
        std::string error;
        ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
        PrefsStore::SetInt("PlayedCinematicLevel", 1);
    }
    void TearDown() override { platform::Time::SetTimeScale(1.f); }
    // Level `level` of chapter one (0-based), started with a tap.
    void Play(int level) {
        PrefsStore::SetInt("LastLevel", level);
        std::string error;
        ASSERT_TRUE(tw.world.LoadScene(2 + level, &error)) << error;
        tw.Advance(1.f);
        tw.Tap(540, 1000);
    }
    bool Shown(const char* path) {
        Object* o = tw.world.Find(path);
        return o && o->ActiveInHierarchy();
    }
    bool Pressable(const char* path) {
        Object* o = tw.world.Find(path);
        auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
        return b && o->ActiveInHierarchy() && b->IsInteractable();
    }
    void Click(const char* path) {
        platform::vec2 at;
        ASSERT_TRUE(platform::UiScreenCenter(tw.world.Find(path), &at)) << path;
        tw.Tap(at.x, at.y);
    }
    std::string TextOf(const char* path) {
        Object* o = tw.world.Find(path);
        auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->PlainText() : "<none>";
    }
    test::TestWorld tw;
    std::vector<int> loads_;
};

TEST_F(LevelEndTest, WinningPaysTheLevelAndOpensTheButtonsAfterTwoSeconds) {
    Play(1);  // Main Street: 120 gold, 1 diamond
    EventManager::OnWin.Raise();
    tw.Advance(2.6f);
    ASSERT_TRUE(Shown("UI/WinPanel"));
    EXPECT_FALSE(Pressable("UI/WinPanel/Card/NextButton"));
    EXPECT_FALSE(Pressable("UI/WinPanel/Card/RestartButton"));
    EXPECT_EQ(TextOf("UI/WinPanel/Card/Rewards/Gold/Amount"), "120");
    EXPECT_EQ(TextOf("UI/WinPanel/Card/Rewards/Diamond/Amount"), "1");
    // The claim button waits for a rewarded ad.
    EXPECT_FALSE(Pressable("UI/WinPanel/Card/ClaimButton"));
    tw.Advance(2.f);
    EXPECT_EQ(GoldManager::Gold(), 120);
    EXPECT_EQ(DiamondManager::Diamond(), 1);
    EXPECT_EQ(TextOf("UI/MoneyMenu/Gold/Amount"), "120");
    ASSERT_TRUE(Pressable("UI/WinPanel/Card/NextButton"));
    EXPECT_TRUE(Pressable("UI/WinPanel/Card/RestartButton"));
    Click("UI/WinPanel/Card/NextButton");
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 2);
    EXPECT_EQ(PrefsStore::GetInt("TotalRank"), 12);
    EXPECT_FALSE(Pressable("UI/WinPanel/Card/RestartButton"));
}

TEST_F(LevelEndTest, RestartOnTheWinPanelKeepsTheProgressAndThePayout) {
    PrefsStore::SetInt("CompletedDynamiteCanvas", 100);  // straight to the next scene
    Play(0);
    tw.world.OnSceneLoaded.Listen([this](int index) { loads_.push_back(index); });
    EventManager::OnWin.Raise();
    tw.Advance(4.7f);
    Click("UI/WinPanel/Card/RestartButton");
    tw.Advance(2.f);
    EXPECT_EQ(loads_, (std::vector<int>{2}));
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 0);
    EXPECT_EQ(GoldManager::Gold(), 100);
}

TEST_F(LevelEndTest, ThePayoutComesInRealTimeWhileTheGameStandsStill) {
    Play(0);
    EventManager::OnWin.Raise();
    tw.Advance(2.6f);
    ASSERT_TRUE(Shown("UI/WinPanel"));
    platform::Time::SetTimeScale(0.f);
    tw.Advance(1.5f);
    EXPECT_EQ(GoldManager::Gold(), 100);
}

TEST_F(LevelEndTest, TheFailPanelShowsAHintAndRestartStaysOpenWhenTheSkipFails) {
    Play(0);
    tw.world.OnSceneLoaded.Listen([this](int index) { loads_.push_back(index); });
    EventManager::OnFail.Raise();
    tw.Advance(1.6f);
    ASSERT_TRUE(Shown("UI/FailPanel"));
    const std::string hint = TextOf("UI/FailPanel/Card/Hint");
    const auto& hints = HintData::Load()->_hints;
    EXPECT_NE(std::find(hints.begin(), hints.end(), hint), hints.end()) << hint;
    EXPECT_FALSE(Pressable("UI/FailPanel/Card/SkipButton"));  // no ad is ready
    ASSERT_TRUE(Pressable("UI/FailPanel/Card/RestartButton"));
    // A skip that finds no ad, or an ad that fails, leaves restart open.
    auto* panel = tw.world.Find("UI/FailPanel")->GetComponent<FailPanel>();
    panel->ShowRewarded();
    EXPECT_TRUE(Pressable("UI/FailPanel/Card/RestartButton"));
    panel->FailRewarded();
    EXPECT_TRUE(Pressable("UI/FailPanel/Card/RestartButton"));
    EXPECT_FALSE(Pressable("UI/FailPanel/Card/SkipButton"));
    tw.Step();
    Click("UI/FailPanel/Card/RestartButton");
    tw.Advance(2.f);
    EXPECT_EQ(loads_, (std::vector<int>{2}));
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 0);
}

TEST_F(LevelEndTest, ASkipByAdAdvancesLikeAWinButPaysNothing) {
    Play(1);
    EventManager::OnFail.Raise();
    tw.Advance(1.6f);
    auto* panel = tw.world.Find("UI/FailPanel")->GetComponent<FailPanel>();
    panel->NextLevel();  // the ad was watched
    panel->NextLevel();  // a late second callback
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 2);
    EXPECT_EQ(PrefsStore::GetInt("TotalRank"), 12);
    EXPECT_EQ(GoldManager::Gold(), 0);
    EXPECT_FALSE(Pressable("UI/FailPanel/Card/RestartButton"));
}

TEST_F(LevelEndTest, TheClaimPaysTheLevelOnceMoreAndOnlyOnce) {
    Play(1);
    EventManager::OnWin.Raise();
    tw.Advance(4.f);
    ASSERT_EQ(GoldManager::Gold(), 120);
    auto* claim = tw.world.Find("UI/WinPanel/Card/ClaimButton")->GetComponent<LevelEndClaim>();
    claim->SuccessRewarded();
    EXPECT_EQ(GoldManager::Gold(), 240);
    EXPECT_EQ(DiamondManager::Diamond(), 2);
    claim->FailRewarded();  // a stale failure does not unlock it again
    EXPECT_FALSE(Pressable("UI/WinPanel/Card/ClaimButton"));
    claim->SuccessRewarded();
    EXPECT_EQ(GoldManager::Gold(), 240);
}

TEST(LevelEndRewards, IconCounts) {
    const std::pair<int, int> cases[] = {{100, 14}, {1000, 20}, {0, 0}, {6, 0}, {-50, 0}};
    for (auto [amount, icons] : cases) EXPECT_EQ(LevelEndGold::IconCount(amount), icons) << amount;
}

TEST(HintDataTest, OneHintIsAlwaysThatHint) {
    HintData d;
    EXPECT_EQ(d.GetHint(), "");
    d._hints = {"Take cover."};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(d.GetHint(), "Take cover.");
}

TEST(LevelEndChecks, ALevelAskingForTheChestOrTheLevelEndShopIsRefused) {
    test::TestWorld tw;
    const platform::ContentChecks::Named* check = nullptr;
    for (const auto& c : platform::ContentChecks::All())
        if (c.name == "LevelEndBranches") check = &c;
    ASSERT_NE(check, nullptr);
    const std::string root = platform::Assets::Root();
    const std::string dir = test::ScratchDir("levelend_branches");
    std::filesystem::create_directories(dir + "/data");
    std::ofstream(dir + "/data/LevelData.json")
        << R"({"firstLevel": 2, "_chapters": [{"_levels": [{}, {"levelEndChest": true},
              {"levelEndShop": true}, {"levelEndChest": true, "levelEndShop": true}]}]})";
    platform::Assets::SetRoot(dir);
    platform::ContentReport report("project");
    check->project({}, report);
    platform::Assets::SetRoot(root);
    std::string all;
    for (auto& p : report.Problems()) all += p.message + "\n";
    EXPECT_EQ(report.Problems().size(), 4u) << all;
    EXPECT_NE(all.find("level 1"), std::string::npos) << all;
    EXPECT_EQ(all.find("level 0"), std::string::npos) << all;
}

}  // namespace

namespace {

TEST_F(LevelEndTest, TheNeedlesZoneSetsTheShownExtraAmount) {
    Play(0);
    EventManager::OnWin.Raise();
    tw.Advance(2.6f);
    ASSERT_TRUE(Shown("UI/WinPanel/Card/Bar"));
    // Hold the sweep and place the needle by hand.
    tw.world.Find("UI/WinPanel/Card/Bar")->GetComponent<platform::Animator>()->SetEnabled(false);
    platform::Transform& needle = tw.world.Find("UI/WinPanel/Card/Bar/Needle")->transform();
    auto scaleOf = [&](int zone) {
        std::string path = "UI/WinPanel/Card/Bar/Zone" + std::to_string(zone) + "/Label";
        return tw.world.Find(path)->transform().LocalScale().x;
    };
    const char* amount = "UI/WinPanel/Card/MultiplyButton/Amount";
    needle.SetLocalPosition({0, 0, 0});  // the x5 zone
    tw.Advance(0.3f);
    EXPECT_EQ(TextOf(amount), "400");
    EXPECT_FLOAT_EQ(scaleOf(2), 1.3f);
    needle.SetLocalPosition({-280, 0, 0});  // then the x2 zone: only it stands out
    tw.Advance(0.3f);
    EXPECT_EQ(TextOf(amount), "100");
    EXPECT_FLOAT_EQ(scaleOf(0), 1.3f);
    EXPECT_FLOAT_EQ(scaleOf(2), 1.f);
    // The button freezes the amount.
    tw.world.Find("UI/WinPanel/Card/MultiplyButton")
        ->GetComponent<WinRewardedControl>()
        ->OpenRewarded();
    needle.SetLocalPosition({0, 0, 0});
    tw.Advance(0.3f);
    EXPECT_EQ(TextOf(amount), "100");
}

}  // namespace
