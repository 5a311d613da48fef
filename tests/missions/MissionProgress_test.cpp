// The mission catalog, the stored progress and the map in the main menu.
#include <cmath>

#include "core/GameManager.h"
#include "missions/MissionController.h"
#include "missions/MissionData.h"
#include "missions/MissionFixture.h"
#include "missions/MissionLevelButton.h"
#include "platform/input/Input.h"

using platform::PrefsStore;

namespace {

using MissionMap = test::MissionTest;

// Builds a probe with just the fields the payout depends on: the two rewards and the star count
// that divides them.
MissionModel Model(int gold, int diamond, int stars) {
    MissionModel m;
    m.name = "Probe";
    m.gold = gold;
    m.diamond = diamond;
    m.SetStarsCount(stars);
    return m;
}

// The payout is the reward divided by the star count, rounded down and never below 1. 250 gold at
// 3 stars pays 83 and 5 diamonds at 3 stars pay 1. With 0 stars there is nothing to divide by and
// both pay 1, and a reward of 0 is lifted to 1 as well.
TEST(MissionModelTest, MoreStarsPayLessAutomaticallyAndNeverNothing) {
    test::TestWorld tw;
    struct Case {
        int gold, diamond, stars, payGold, payDiamond;
    } cases[] = {
        {300, 30, 1, 300, 30}, {300, 30, 3, 100, 10}, {250, 5, 2, 125, 2},
        {250, 5, 3, 83, 1},    {250, 5, 0, 1, 1},     {0, 0, 3, 1, 1},
    };
    for (const Case& c : cases) {
        const MissionModel m = Model(c.gold, c.diamond, c.stars);
        EXPECT_EQ(m.GetGold(), c.payGold) << c.gold << " gold, " << c.stars << " stars";
        EXPECT_EQ(m.GetDiamond(), c.payDiamond)
            << c.diamond << " diamonds, " << c.stars << " stars";
    }
}

// A completion is worth one star, plus one for the time and one for the shots. Both limits are
// inclusive: with 20 s and 5 shots allowed, exactly 20 and 5 give 3 stars, 21 s or a sixth shot
// costs one star, and missing both leaves 1.
TEST(MissionModelTest, StarsForTimeAndShotsWithinTheLimits) {
    MissionModel m;
    m.recommedTime = 20;
    m.recommedBulletCount = 5;
    struct Case {
        int time, shots, stars;
    } cases[] = {{20, 5, 3}, {21, 5, 2}, {20, 6, 2}, {40, 9, 1}, {0, 0, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(MissionData::StarsFor(m, c.time, c.shots), c.stars) << c.time << "s " << c.shots;
}

TEST_F(MissionMap, EveryCompletionMovesTheProgressOnAndTheLatestStarsCount) {
    auto data = MissionData::Load();
    ASSERT_GE(data->GetLevelsCount(), 8);
    // Held across both completions below: it reports the new star count each time without being
    // fetched again.
    const MissionModel& first = data->GetMissionInfo(0);
    data->SetPlayingLevel(0);
    data->CompletedMissionLevel(first.recommedTime, first.recommedBulletCount);
    EXPECT_EQ(first.StarsCount(), 3);
    // The progress is the index of the last completed mission, so the first completion takes it
    // from -1 to 0.
    EXPECT_EQ(data->PlayedLevel(), 0);
    // Again, 20 s over the time limit but within the shots: fewer stars, and the next locked
    // mission opens all the same.
    data->CompletedMissionLevel(first.recommedTime + 20, first.recommedBulletCount);
    // One star for completing and one for the shots. The later result replaces the 3 stars stored
    // before, even though it is worse.
    EXPECT_EQ(first.StarsCount(), 2);
    // The playing level is still 0, yet the progress goes from 0 to 1: each completion adds one
    // step and does not copy the index that was played.
    EXPECT_EQ(data->PlayedLevel(), 1);
    // The progress stops at the last mission; stale indices are written clamped.
    const int last = data->GetLevelsCount() - 1;
    // With the progress already at the last index, one more completion would give last + 1, which
    // is no mission; it has to stay at last.
    PrefsStore::SetInt(MissionData::kPlayedKey, last);
    data->CompletedMissionLevel(1, 1);
    EXPECT_EQ(data->PlayedLevel(), last);
    data->SetPlayingLevel(last + 5);
    EXPECT_EQ(data->PlayingLevel(), last);
    // A damaged count below "none completed" reads as none completed.
    PrefsStore::SetInt(MissionData::kPlayedKey, -40);
    EXPECT_EQ(data->PlayedLevel(), -1);
}

TEST_F(MissionMap, ACompletionForAMissionOutsideTheCatalogStoresNothing) {
    auto data = MissionData::Load();
    // Written straight to the store, so SetPlayingLevel and its clamping have no part in it and
    // CompletedMissionLevel meets the bad index itself.
    PrefsStore::SetInt(MissionData::kPlayingKey, -3);  // a damaged preference
    data->CompletedMissionLevel(1, 1);
    // The index is refused before the progress moves: it still reads -1, none completed, and the
    // refusal is logged.
    EXPECT_EQ(data->PlayedLevel(), -1);
    EXPECT_TRUE(tw.Logged("not in the catalog"));
}

// A path prefix that takes a number counted from 1, while the catalog counts from 0: "Mission2"
// shows the mission at index 1.
constexpr const char* kButtons = "UI/MissionMap/Panel/Viewport/Content/Mission";

TEST_F(MissionMap, AFreshInstallOpensOnlyTheFirstMission) {
    Load("Chapter1_Level1");
    Click("UI/MainMenu/MissionsButton");
    ASSERT_TRUE(Shown("UI/MissionMap/Panel"));
    const std::string b1 = std::string(kButtons) + "1";
    EXPECT_EQ(TextOf(b1 + "/Index"), "1");
    EXPECT_TRUE(Shown(b1 + "/Index"));
    EXPECT_FALSE(Shown(b1 + "/Lock"));
    // The sprite follows the state of the button: 0 for locked, 1 for open and not yet completed,
    // 2 for completed.
    EXPECT_EQ(SpriteOf(b1), MissionData::Load()->GetSprite(1));
    for (int i = 2; i <= 8; ++i) {
        const std::string b = std::string(kButtons) + std::to_string(i);
        EXPECT_TRUE(Shown(b + "/Lock")) << b;
        EXPECT_FALSE(Shown(b + "/Index")) << b;
        EXPECT_EQ(SpriteOf(b), MissionData::Load()->GetSprite(0)) << b;
    }
    // A locked button is inert.
    Get<MissionLevelButton>(std::string(kButtons) + "2")->_button->onClick.Invoke();
    // The click was raised on the button directly, without a tap, so it is the handler behind it
    // that must refuse a locked mission.
    EXPECT_FALSE(Shown("UI/MissionMap/PopUp"));
    // With no mission completed the map opens with the pivot at -1 / (count + 1.5).
    auto* map = MissionController::Instance();
    ASSERT_NE(map, nullptr);
    const float count = static_cast<float>(MissionData::Load()->GetLevelsCount());
    // The numerator is the progress, -1 on a fresh install. With 8 missions the pivot would be -1
    // / 9.5, about -0.105; the next check does the same sum for progress 3 of 10, about 0.26.
    EXPECT_FLOAT_EQ(map->_content->pivot.y, -1.f / (count + 1.5f));
    EXPECT_FLOAT_EQ(MissionController::PivotFor(3, 10), 3.f / 11.5f);
}

TEST_F(MissionMap, ACompletedMissionShowsItsStarsAndTheNextOneOpens) {
    // The completion is stored before the scene loads, so the map has to draw its buttons from the
    // stored progress.
    auto data = MissionData::Load();
    data->SetPlayingLevel(0);
    data->CompletedMissionLevel(1, 1);  // both limits met
    Load("Chapter1_Level1");
    Click("UI/MainMenu/MissionsButton");
    const std::string b1 = std::string(kButtons) + "1";
    const std::string b2 = std::string(kButtons) + "2";
    EXPECT_EQ(SpriteOf(b1), data->GetSprite(2));
    EXPECT_TRUE(Shown(b1 + "/Stars"));
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(Shown(b1 + "/Stars/Star" + std::to_string(s)));
    // Progress 0 opens the mission at index 1 and no further: the second button gets the open
    // sprite and its number, the third keeps its lock.
    EXPECT_EQ(SpriteOf(b2), data->GetSprite(1));
    EXPECT_EQ(TextOf(b2 + "/Index"), "2");
    EXPECT_TRUE(Shown(std::string(kButtons) + "3/Lock"));
}

TEST_F(MissionMap, TheBackKeyClosesThePopUpThenTheMap) {
    // Progress 0 opens the second mission; without it that button would be inert and no pop-up
    // would come up to close.
    PrefsStore::SetInt(MissionData::kPlayedKey, 0);
    Load("Chapter1_Level1");
    Click("UI/MainMenu/MissionsButton");
    Click(std::string(kButtons) + "2");
    ASSERT_TRUE(Shown("UI/MissionMap/PopUp"));
    // The key press needs frames to be handled, so the world runs for 0.2 s before the result is
    // looked at.
    auto back = [&] {
        platform::Input::KeyPress(platform::Key::Back);
        tw.Advance(0.2f);
    };
    back();
    EXPECT_FALSE(Shown("UI/MissionMap/PopUp"));
    EXPECT_TRUE(Shown("UI/MissionMap/Panel")) << "the pop-up, the most recent, goes first";
    back();
    EXPECT_FALSE(Shown("UI/MissionMap/Panel"));
    EXPECT_TRUE(Shown("UI/MainMenu"));
}

TEST_F(MissionMap, TheButtonOpensThePopUpWithTheBriefingAndPlayLoadsTheScene) {
    auto data = MissionData::Load();
    PrefsStore::SetInt(MissionData::kPlayedKey, 0);
    Load("Chapter1_Level1");
    Click("UI/MainMenu/MissionsButton");
    Click(std::string(kButtons) + "2");
    ASSERT_TRUE(Shown("UI/MissionMap/PopUp"));
    const MissionModel& m = data->GetMissionInfo(1);
    // The tap on the map button already stores the mission as the playing one, before Play is
    // pressed.
    EXPECT_EQ(data->PlayingLevel(), 1);
    EXPECT_EQ(TextOf("UI/MissionMap/PopUp/Card/Name"), m.name);
    EXPECT_EQ(TextOf("UI/MissionMap/PopUp/Card/Message"), m.message);
    EXPECT_EQ(TextOf("UI/MissionMap/PopUp/Card/Objective"), m.objective);
    // Counts the stars that are shown out of the five slots, so a difficulty of 3 must leave
    // exactly three visible.
    int lit = 0;
    for (int s = 0; s < 5; ++s)
        lit += Shown("UI/MissionMap/PopUp/Card/Difficulty/Star" + std::to_string(s)) ? 1 : 0;
    EXPECT_EQ(lit, m.difficulty);
    // The first tap on the map is the map's: the level has not started.
    EXPECT_FALSE(tw.world.Find("GameManager")->GetComponent<GameManager>()->isGameStart);
    Click("UI/MissionMap/PopUp/Card/PlayButton");
    // The scene changes some time after the tap; 1.5 s is enough for the new one to be active.
    tw.Advance(1.5f);
    EXPECT_EQ(tw.world.ActiveSceneName(), m.sceneName);
}

TEST_F(MissionMap, AMissionWithoutASceneKeepsTheMapUsable) {
    Load("Chapter1_Level1");
    auto* map = MissionController::Instance();
    ASSERT_NE(map, nullptr);
    // A catalog of its own with a single mission, given to this map alone, so the shared one from
    // MissionData::Load is not altered.
    auto bad = std::make_shared<MissionData>();
    bad->_levels.push_back(MissionModel{});
    bad->_levels.back().sceneName = "NoSuchScene";
    map->_missionData = bad;
    map->OpenMissionLevel();
    // A load that fails must leave Play usable, or the player would be stuck on a pop-up with a
    // dead button.
    EXPECT_TRUE(map->_playButton->interactable);
    EXPECT_TRUE(tw.Logged("no scene named 'NoSuchScene'"));
}

}  // namespace
