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
#include "levelend/RewardedArea.h"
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

// Each helper looks its object up by scene path on every call, so nothing is kept across a scene
// load. A path that finds no object counts as not shown and not pressable, so a false result alone
// does not tell a hidden object from a missing one.
class LevelEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelData::ClearCache();
        std::string error;
        ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
        PrefsStore::SetInt("PlayedCinematicLevel", 1);
    }
    // The time scale is global and outlives the test's world. A test that stops time would
    // otherwise leave the next one standing still.
    void TearDown() override { platform::Time::SetTimeScale(1.f); }
    // Level `level` of chapter one (0-based), started with a tap.
    void Play(int level) {
        // Stored before the load, so the scene's start-up code already finds the level it belongs
        // to.
        PrefsStore::SetInt("LastLevel", level);
        std::string error;
        // Chapter one starts at build index 2: level 0 is scene 2, level 1 is scene 3.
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
    // Taps the object's centre on screen instead of invoking the button, so the press takes the
    // same route as a finger. A failed ASSERT here leaves only this helper; the calling test runs
    // on.
    void Click(const char* path) {
        platform::vec2 at;
        ASSERT_TRUE(platform::UiScreenCenter(tw.world.Find(path), &at)) << path;
        tw.Tap(at.x, at.y);
    }
    std::string TextOf(const char* path) {
        Object* o = tw.world.Find(path);
        auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
        // The marker keeps a missing object or text component apart from a text that is really
        // empty.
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
    // Now 4.6 s after the win: the payout has arrived and the buttons, still locked at 2.6 s, are
    // open.
    tw.Advance(2.f);
    EXPECT_EQ(GoldManager::Gold(), 120);
    EXPECT_EQ(DiamondManager::Diamond(), 1);
    EXPECT_EQ(TextOf("UI/MoneyMenu/Gold/Amount"), "120");
    ASSERT_TRUE(Pressable("UI/WinPanel/Card/NextButton"));
    EXPECT_TRUE(Pressable("UI/WinPanel/Card/RestartButton"));
    Click("UI/WinPanel/Card/NextButton");
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 2);
    EXPECT_EQ(PrefsStore::GetInt("TotalRank"), 12);
    // Pressing next locks restart as well, so one panel cannot lead to two scene changes.
    EXPECT_FALSE(Pressable("UI/WinPanel/Card/RestartButton"));
}

TEST_F(LevelEndTest, RestartOnTheWinPanelKeepsTheProgressAndThePayout) {
    PrefsStore::SetInt("CompletedDynamiteCanvas", 100);  // straight to the next scene
    Play(0);
    // Registered after Play, so the list leaves out the test's own load of scene 2. The single 2
    // expected below is the restart.
    tw.world.OnSceneLoaded.Listen([this](int index) { loads_.push_back(index); });
    EventManager::OnWin.Raise();
    tw.Advance(4.7f);
    Click("UI/WinPanel/Card/RestartButton");
    tw.Advance(2.f);
    EXPECT_EQ(loads_, (std::vector<int>{2}));
    // Winning alone does not move the level on; restart leaves it at 0, while the 100 gold already
    // paid stays.
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 0);
    EXPECT_EQ(GoldManager::Gold(), 100);
}

TEST_F(LevelEndTest, ThePayoutComesInRealTimeWhileTheGameStandsStill) {
    Play(0);
    EventManager::OnWin.Raise();
    tw.Advance(2.6f);
    ASSERT_TRUE(Shown("UI/WinPanel"));
    // Stopped only once the panel is up. From here scaled time no longer moves, so a payout
    // waiting on it would not arrive within the 1.5 s.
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
    // The hint may be any entry of the list, so the test checks membership and not one fixed text.
    EXPECT_NE(std::find(hints.begin(), hints.end(), hint), hints.end()) << hint;
    EXPECT_FALSE(Pressable("UI/FailPanel/Card/SkipButton"));  // no ad is ready
    ASSERT_TRUE(Pressable("UI/FailPanel/Card/RestartButton"));
    // A skip that finds no ad, or an ad that fails, leaves restart open.
    auto* panel = tw.world.Find("UI/FailPanel")->GetComponent<FailPanel>();
    // Called directly because the skip button is locked without an ad, and a tap would not reach
    // the handler.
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
    // Two calls move LastLevel from 1 to 2, not to 3. The rank matches the one after a win on the
    // same level, but the 120 gold is not paid.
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
    // Stands in for a watched ad. The level's 120 gold and 1 diamond are paid a second time,
    // giving 240 and 2; the repeated call below adds nothing.
    claim->SuccessRewarded();
    EXPECT_EQ(GoldManager::Gold(), 240);
    EXPECT_EQ(DiamondManager::Diamond(), 2);
    claim->FailRewarded();  // a stale failure does not unlock it again
    EXPECT_FALSE(Pressable("UI/WinPanel/Card/ClaimButton"));
    claim->SuccessRewarded();
    EXPECT_EQ(GoldManager::Gold(), 240);
}

TEST(LevelEndRewards, IconCounts) {
    // The cases fit one icon per 7 gold, truncated and held between 0 and 20: 100 gives 14, 1000
    // would give 142 but stops at 20, 6 gives none, and -50 gives 0 instead of a negative count.
    const std::pair<int, int> cases[] = {{100, 14}, {1000, 20}, {0, 0}, {6, 0}, {-50, 0}};
    for (auto [amount, icons] : cases) EXPECT_EQ(LevelEndGold::IconCount(amount), icons) << amount;
}

TEST(HintDataTest, OneHintIsAlwaysThatHint) {
    HintData d;
    EXPECT_EQ(d.GetHint(), "");
    d._hints = {"Take cover."};
    // Asked repeatedly, because a choice that varies between calls could be right once by luck.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(d.GetHint(), "Take cover.");
}

}  // namespace

namespace {

// The multiplier bar on its own (the win panel carries the spin): the zone the needle entered
// last is highlighted and sets the extra amount, which the button freezes.
TEST(WinRewardedBar, TheLastZoneEnteredSetsTheShownExtraAmountAndThePressFreezesIt) {
    test::TestWorld tw;
    Object* button = tw.Create("Multiply");
    auto* rw = button->AddComponent<platform::Button>();
    auto* amount = tw.Make<platform::Text>("Amount", button);
    Object* barObject = tw.Create("Bar");
    // Kept inactive while the fields and zones are put in place, so the components start only at
    // SetActive(true) below, with everything they need already there.
    barObject->SetActive(false);
    auto* bar = barObject->AddComponent<WinRewardedControl>();
    bar->_rwButton = rw;
    bar->_rwText = amount;
    bar->_defaultMoney = 100;
    std::vector<RewardedArea*> zones;
    for (int multiplier : {2, 3, 5}) {
        Object* z = tw.Create("Zone", barObject);
        // Added before the area, which is never handed its label here; the scale checks below read
        // it through _text.
        tw.Make<platform::Text>("Label", z);
        auto* area = z->AddComponent<RewardedArea>();
        area->_count = multiplier;
        zones.push_back(area);
    }
    barObject->SetActive(true);
    tw.Step();
    auto scaleOf = [&](int zone) { return zones[zone]->_text->transform().LocalScale().x; };
    // The handler is called by hand, without physics or a collider, so the order in which zones
    // are entered is exact.
    zones[2]->OnTriggerEnter2D(nullptr);
    tw.Advance(0.3f);
    // The extra amount is the base times the multiplier minus one, since the base is paid anyway:
    // 100 * (5 - 1) = 400, and for the x2 zone 100 * (2 - 1) = 100.
    EXPECT_EQ(amount->PlainText(), "400");
    EXPECT_FLOAT_EQ(scaleOf(2), 1.3f);
    zones[0]->OnTriggerEnter2D(nullptr);  // then the x2 zone: only it stands out
    tw.Advance(0.3f);
    EXPECT_EQ(amount->PlainText(), "100");
    EXPECT_FLOAT_EQ(scaleOf(0), 1.3f);
    EXPECT_FLOAT_EQ(scaleOf(2), 1.f);
    bar->OpenRewarded();
    // Entering x5 after the press would show 400 if the bar were still listening; the amount must
    // stay at the 100 of the x2 zone.
    zones[2]->OnTriggerEnter2D(nullptr);
    tw.Advance(0.3f);
    EXPECT_EQ(amount->PlainText(), "100");
    EXPECT_FALSE(rw->IsInteractable());
}

}  // namespace
