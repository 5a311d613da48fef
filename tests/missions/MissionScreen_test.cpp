// The mission screen in a real mission scene: the clock and counters, the end panel on a win
// and on a loss, its payouts and its buttons.
#include "core/EventManager.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "missions/MissionFixture.h"
#include "missions/MissionLevelEndGold.h"
#include "missions/MissionWinCanvasControl.h"
#include "player/PlayerController.h"

using platform::PrefsStore;

namespace {

using MissionScreen = test::MissionTest;
// The scene is loaded by name, while kPlayingKey picks the catalog entry with the limits and
// rewards. The tests set that key to 0 themselves before starting.
constexpr const char* kScene = "Mission_Range";

// Looked up on every call, because a reloaded scene brings a new screen and a kept pointer would
// go stale.
MissionWinCanvasControl* Screen() {
    return MissionWinCanvasControl::Instance();
}

TEST_F(MissionScreen, TheClockShowsASecondAtOnceAndCountsInGameTime) {
    PrefsStore::SetInt(MissionData::kPlayingKey, 0);
    Start(kScene);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(MissionWinCanvasControl::IsOpenMissionLevel());
    // The clock begins at 1, so two seconds of play later it reads 3.
    EXPECT_EQ(TextOf("UI/MissionWin/Counters/Time"), "00:01");
    tw.Advance(2.f);
    EXPECT_EQ(TextOf("UI/MissionWin/Counters/Time"), "00:03");
    // Paused (settings), the clock stands still.
    platform::Time::SetTimeScale(0.f);
    // Three seconds pass for the test but none in game time, so the clock must not move.
    tw.Advance(3.f);
    platform::Time::SetTimeScale(1.f);
    EXPECT_EQ(TextOf("UI/MissionWin/Counters/Time"), "00:03");
    // Shots and kills are counted from the bus.
    EventManager::OnShoot.Raise();
    EventManager::OnShoot.Raise();
    EventManager::OnKillEnemy.Raise();
    EXPECT_EQ(TextOf("UI/MissionWin/Counters/Shots/Count"), "2");
    EXPECT_EQ(TextOf("UI/MissionWin/Counters/Kills/Count"), "1");
    EXPECT_EQ(TextOf("UI/MissionWin/Counters/Health/Count"), "100");
}

// The parameter is 2 minus time / limit: 90 s against 60 gives 2 - 1.5 = 0.5. Beyond either end,
// at 150 s or 30 s, the gradient gives the colour of its nearest key, and between two keys it
// blends evenly.
TEST(MissionScreenScale, TheColourParameterFallsFromTheLimitToTwiceIt) {
    EXPECT_FLOAT_EQ(MissionWinCanvasControl::Scale(60, 60), 1.f);
    EXPECT_FLOAT_EQ(MissionWinCanvasControl::Scale(90, 60), 0.5f);
    EXPECT_FLOAT_EQ(MissionWinCanvasControl::Scale(120, 60), 0.f);
    MissionGradient g;
    g.keys = {{0.f, platform::Color::Red()}, {1.f, platform::Color(0, 1, 0, 1)}};
    EXPECT_EQ(g.Evaluate(MissionWinCanvasControl::Scale(150, 60)), platform::Color::Red());
    EXPECT_EQ(g.Evaluate(MissionWinCanvasControl::Scale(30, 60)), platform::Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(g.Evaluate(0.5f).g, 0.5f);
}

TEST_F(MissionScreen, AWinIn75SecondsShowsTheTimeTheStarsAndPaysTheDividedReward) {
    PrefsStore::SetInt(MissionData::kPlayingKey, 0);
    Start(kScene);
    // The clock started at 1, so 74 s more make 75, shown on the panel as 01:15:00.
    tw.Advance(74.f);
    const MissionModel& m = MissionData::Load()->GetMissionInfo(0);
    // Both wallets are read before the win, as the reward is added on top of what the player
    // already has.
    const int gold = GoldManager::Gold();
    const int diamonds = DiamondManager::Diamond();
    Screen()->CompletedLevel();
    EXPECT_EQ(TextOf("UI/MissionWin/Panel/Card/TimeRow/Time"), "01:15:00");
    EXPECT_FALSE(Shown("UI/MissionWin/Counters"));
    // Over the time limit, no shots: two stars.
    EXPECT_EQ(m.StarsCount(), 2);
    EXPECT_TRUE(Shown("UI/MissionWin/Panel/Card/Stars/Slot0/Lit"));
    EXPECT_TRUE(Shown("UI/MissionWin/Panel/Card/Stars/Slot1/Lit"));
    EXPECT_FALSE(Shown("UI/MissionWin/Panel/Card/Stars/Slot2/Lit"));
    // The progress is stored with the win itself, before the payout has run.
    EXPECT_EQ(MissionData::Load()->PlayedLevel(), 0);
    tw.Advance(1.5f);
    // Two stars halve the reward, rounded down, the same division the mission model makes for its
    // payout.
    EXPECT_EQ(GoldManager::Gold(), gold + m.gold / 2);
    EXPECT_EQ(DiamondManager::Diamond(), diamonds + m.diamond / 2);
    EXPECT_EQ(TextOf("UI/MissionWin/Panel/Card/Rewards/Gold/Amount"), std::to_string(m.gold / 2));
    // A late second report changes nothing.
    Screen()->FailLevel();
    // The first report decides the outcome; a failure that arrives after the win must not turn the
    // panel into a loss.
    EXPECT_FALSE(Shown("UI/MissionWin/Panel/Card/FailTitle"));
}

// One icon for each full seven, held between a floor and a cap of 20: 100 gold gives 14, 300 would
// give 42 and is cut to 20. 10 diamonds would give a single icon and are raised to 2.
TEST(MissionPayoutIcons, OnePerSevenAtMostTwentyAndAtLeastTwoDiamonds) {
    EXPECT_EQ(MissionLevelEndGold::GoldIcons(100), 14);
    EXPECT_EQ(MissionLevelEndGold::GoldIcons(300), 20);
    EXPECT_EQ(MissionLevelEndGold::DiamondIcons(10), 2);
    EXPECT_EQ(MissionLevelEndGold::DiamondIcons(30), 4);
    EXPECT_EQ(MissionLevelEndGold::DiamondIcons(1000), 20);
}

TEST_F(MissionScreen, ALossShowsTheFailTitleAndStoresNothing) {
    PrefsStore::SetInt(MissionData::kPlayingKey, 0);
    Start(kScene);
    tw.Advance(74.f);
    const int gold = GoldManager::Gold();
    Screen()->FailLevel();
    // A loss writes the same 75 seconds in a shorter form than a win does, without the leading
    // zero or the last pair of digits.
    EXPECT_EQ(TextOf("UI/MissionWin/Panel/Card/TimeRow/Time"), "1:15");
    EXPECT_TRUE(Shown("UI/MissionWin/Panel/Card/FailTitle"));
    EXPECT_FALSE(Shown("UI/MissionWin/Panel/Card/CompletedTitle"));
    EXPECT_FALSE(Shown("UI/MissionWin/Panel/Card/Rewards"));
    tw.Advance(2.f);
    EXPECT_EQ(GoldManager::Gold(), gold);
    // The progress still says none completed and the mission has no stars, so a loss opens nothing
    // on the map.
    EXPECT_EQ(MissionData::Load()->PlayedLevel(), -1);
    EXPECT_EQ(MissionData::Load()->GetMissionInfo(0).StarsCount(), 0);
}

TEST_F(MissionScreen, ADeathEndsTheMissionOnItsOwnPanel) {
    PrefsStore::SetInt(MissionData::kPlayingKey, 0);
    Start(kScene);
    tw.Advance(1.f);
    PlayerController::instance->DamagePlayer(30);
    EXPECT_EQ(TextOf("UI/MissionWin/Counters/Health/Count"), "70");
    // Far more than the 70 health left, so the player dies whatever the exact damage.
    PlayerController::instance->DamagePlayer(1000);
    tw.Advance(2.f);
    EXPECT_TRUE(Shown("UI/MissionWin/Panel/Card/FailTitle"));
    EXPECT_FALSE(Shown("UI/FailPanel"));  // the campaign's skip-the-level panel stays away
}

TEST_F(MissionScreen, HomeClearsTheMissionFlagAndRetryKeepsIt) {
    PrefsStore::SetInt(MissionData::kPlayingKey, 0);
    Start(kScene);
    Screen()->FailLevel();
    Click("UI/MissionWin/Panel/Card/RestartButton");
    tw.Advance(1.5f);
    EXPECT_EQ(tw.world.ActiveSceneName(), kScene);
    // Retry loads the same scene as a mission again, so the flag must outlive the reload.
    EXPECT_TRUE(MissionWinCanvasControl::IsOpenMissionLevel());
    // The reloaded scene waits for its first tap like any other, so these two lines repeat what
    // Start does after a load.
    tw.Advance(1.f);
    tw.Tap(540, 1000);
    Screen()->FailLevel();
    Click("UI/MissionWin/Panel/Card/HomeButton");
    // The flag is cleared by the tap itself, before the campaign scene loads.
    EXPECT_FALSE(MissionWinCanvasControl::IsOpenMissionLevel());
    // Once Home is chosen Retry is off, so a second tap cannot ask for another scene during the
    // wait.
    EXPECT_FALSE(Get<platform::Button>("UI/MissionWin/Panel/Card/RestartButton")->interactable);
    tw.Advance(1.5f);
    EXPECT_EQ(tw.world.ActiveSceneName(), "Chapter1_Level1");
}

TEST_F(MissionScreen, WithoutAnAdTheClaimAgainButtonIsOff) {
    PrefsStore::SetInt(MissionData::kPlayingKey, 0);
    Start(kScene);
    Screen()->CompletedLevel();
    // Gives the panel two frames to set the state of its button.
    tw.Step(2);
    EXPECT_FALSE(
        Get<platform::Button>("UI/MissionWin/Panel/Card/Rewards/ClaimButton")->interactable);
}

}  // namespace
