// The real scenes, headless: start-up, first-run cinematic, first campaign level.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "core/LoadScreen.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "support/BusRecorder.h"
#include "support/SeasonedPlayer.h"
#include "support/TestWorld.h"

using namespace platform;

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelData::ClearCache();
        std::string error;
        ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
        tw.world.OnSceneLoaded.Listen([this](int index) {
            loads.push_back(index);
            loadTimes.push_back(Time::GameTime());
        });
    }
    void TearDown() override { Time::SetTimeScale(1.f); }
    void Load(int index) {
        std::string error;
        ASSERT_TRUE(tw.world.LoadScene(index, &error)) << error;
    }
    // Steps until the scene changes to `index` or `seconds` pass.
    bool RunUntilScene(int index, float seconds) {
        const double end = Time::RealTime() + seconds;
        while (tw.world.ActiveSceneIndex() != index && Time::RealTime() < end) tw.Step();
        return tw.world.ActiveSceneIndex() == index;
    }
    int Key(const char* k) { return PrefsStore::GetInt(k, -99); }

    test::TestWorld tw;
    std::vector<int> loads;
    std::vector<double> loadTimes;
};

TEST_F(SceneFlowTest, FreshInstallGoesFromStartUpThroughTheCinematicToTheFirstLevel) {
    PrefsStore::SetInt("IsOpenMissionLevel", 1);  // left over from a mission before a crash
    Load(0);
    tw.Step();
    EXPECT_EQ(PrefsStore::GetInt("IsOpenMissionLevel"), 0);
    ASSERT_TRUE(RunUntilScene(1, 5.f));
    // Half a second before the load starts, then 3 s held back.
    ASSERT_EQ(loadTimes.size(), 2u);
    EXPECT_GE(loadTimes[1] - loadTimes[0], 3.5);
    EXPECT_LT(loadTimes[1] - loadTimes[0], 3.6);
    ASSERT_TRUE(RunUntilScene(2, 10.f));
    EXPECT_EQ(loads, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Key("PlayedCinematicLevel"), 1);
    // Nothing else was written: the campaign starts at chapter 0, level 0.
    for (const char* k : {"LastLevel", "LastChapter", "PlayedLevel", "TotalRank"})
        EXPECT_FALSE(PrefsStore::HasKey(k)) << k;
    ASSERT_NE(GameManager::instance.Get(), nullptr);
    EXPECT_FALSE(GameManager::instance->isGameStart);
}

TEST_F(SceneFlowTest, TheCinematicMovesTheProgressOnOnceHoweverOftenItsEndIsCalled) {
    Load(1);
    tw.Step();
    Object* flow = tw.world.Find("Flow");
    EXPECT_EQ(Registry::Call(flow, "RestartGame", {}), 1);
    EXPECT_EQ(Registry::Call(flow, "RestartGame", {}), 1);  // a second call would skip a level
    ASSERT_TRUE(RunUntilScene(2, 1.f));
    EXPECT_EQ(Key("PlayedCinematicLevel"), 1);
    EXPECT_FALSE(PrefsStore::HasKey("LastLevel"));
    EXPECT_FALSE(PrefsStore::HasKey("TotalRank"));
}

TEST_F(SceneFlowTest, StartUpLoadsTheSavedLevelOnceTheCinematicWasPlayed) {
    PrefsStore::SetInt("PlayedCinematicLevel", 1);
    PrefsStore::SetInt("LastLevel", 3);
    Load(0);
    EXPECT_TRUE(RunUntilScene(5, 5.f));
    EXPECT_EQ(loads, (std::vector<int>{0, 5}));
}

TEST_F(SceneFlowTest, LevelOpensItsMenuThenTheFirstTapStartsIt) {
    PrefsStore::SetInt("PlayedCinematicLevel", 1);
    PrefsStore::SetInt("TutorialDoneLesson", 1);  // taught before: no lesson holds the start
    Load(2);
    test::BusRecorder bus;
    GameManager* gm = GameManager::instance.Get();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->loadLevelAnim.Get(), nullptr);
    EXPECT_TRUE(gm->loadLevelAnim->GetObject()->ActiveSelf());  // the overlay came up
    tw.Advance(0.3f);
    EXPECT_FALSE(gm->isMainMenuOpened);
    tw.Advance(0.5f);
    EXPECT_TRUE(gm->isMainMenuOpened);
    tw.Tap(540, 700);
    EXPECT_EQ(bus.Count("OnGameStart"), 1);
}

TEST_F(SceneFlowTest, LoadLevelClosesTheOverlayAndLoadsTheSavedLevelAfterOneAndAHalfSeconds) {
    PrefsStore::SetInt("PlayedCinematicLevel", 1);
    Load(2);
    tw.Advance(1.f);
    GameManager* gm = GameManager::instance.Get();
    LevelData::Load()->CompletedLevel();  // as the win panel does
    gm->LoadLevel();
    tw.Step();
    EXPECT_TRUE(gm->loadLevelAnim->IsInState("Closing"));
    const double asked = Time::GameTime();
    ASSERT_TRUE(RunUntilScene(3, 3.f));
    EXPECT_GE(loadTimes.back() - asked, 1.5);
    EXPECT_LT(loadTimes.back() - asked, 1.6);
}

TEST_F(SceneFlowTest, TheTransitionWaitsWhileTheSettingsPauseHoldsTime) {
    PrefsStore::SetInt("PlayedCinematicLevel", 1);
    Load(2);
    tw.Advance(1.f);
    GameManager* gm = GameManager::instance.Get();
    ASSERT_NE(gm->audioMixer, nullptr);
    gm->LoadLevel();
    tw.Advance(0.5f);
    gm->OpenSettings();
    tw.Advance(3.f);  // game time stands still
    EXPECT_EQ(tw.world.ActiveSceneIndex(), 2);
    gm->CloseSettings();
    const double closed = Time::GameTime();
    while (loads.size() < 2 && Time::GameTime() < closed + 3.0) tw.Step();
    ASSERT_EQ(loads.size(), 2u);
    // The rest of the 1.5 s wait ran after the pause; nothing moved the progress.
    EXPECT_NEAR(loadTimes.back() - closed, 1.0, 0.1);
    EXPECT_EQ(loads.back(), 2);
}

TEST(LoadScreenBar, FillFollowsTheReportedProgress) {
    struct Case {
        float progress, fill;
    };
    for (const Case& c : {Case{0.f, 0.f}, Case{0.3f, 1.f / 3.f}, Case{0.45f, 0.5f}, Case{0.9f, 1.f},
                          Case{1.f, 1.f}, Case{-0.2f, 0.f}})
        EXPECT_NEAR(LoadScreen::BarFill(c.progress), c.fill, 1e-6) << c.progress;
}

TEST_F(SceneFlowTest, TheStartUpBarShowsTheLoadAndIsFullFromNinetyPercent) {
    Load(0);
    auto* screen = tw.world.FindObjectOfType<LoadScreen>();
    ASSERT_NE(screen, nullptr);
    Image* bar = screen->loadingBar.Get();
    ASSERT_NE(bar, nullptr);
    tw.Advance(0.5f);
    EXPECT_EQ(bar->fillAmount, 0.f);
    std::vector<float> fills;
    for (int i = 0; i < 6; ++i) {
        tw.Step();
        fills.push_back(bar->fillAmount);
    }
    // The load reports 0.3, 0.6, then holds at 0.9 while activation waits.
    EXPECT_NEAR(fills[1], 1.f / 3.f, 1e-5);
    EXPECT_NEAR(fills[2], 2.f / 3.f, 1e-5);
    EXPECT_EQ(fills[3], 1.f);
    EXPECT_EQ(fills[5], 1.f);
    EXPECT_EQ(screen->loadingProgress, 1.f);
    EXPECT_EQ(tw.world.ActiveSceneIndex(), 0);  // still held back
}

class LevelSceneTapTest : public SceneFlowTest, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Devices, LevelSceneTapTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Pointer"; });

TEST_P(LevelSceneTapTest, ATapThatBeginsOnAButtonNeverStartsTheLevel) {
    Input::SetTouchMode(GetParam());
    PrefsStore::SetInt("PlayedCinematicLevel", 1);
    test::SeasonedPlayer();
    Load(2);
    tw.Advance(1.f);  // the start menu has opened
    GameManager* gm = GameManager::instance.Get();
    ASSERT_TRUE(gm->isMainMenuOpened);
    vec2 button;
    ASSERT_TRUE(UiScreenCenter(tw.world.Find("UI/MainMenu/SettingsButton"), &button));
    test::BusRecorder bus;

    // Pressed on the button, dragged off and released over the world: nothing at all.
    tw.Down(button.x, button.y);
    tw.Step();
    tw.Move(540, 900);
    tw.Step();
    tw.Up();
    tw.Step(2);
    EXPECT_EQ(bus.Count("OnGameStart"), 0);
    EXPECT_EQ(Time::TimeScale(), 1.f);

    // A click on the button opens the settings, and does not start the level either.
    tw.Tap(button.x, button.y);
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_TRUE(tw.world.Find("UI/SettingsPanel")->ActiveSelf());
    vec2 close;
    ASSERT_TRUE(UiScreenCenter(tw.world.Find("UI/SettingsPanel/CloseButton"), &close));
    tw.Tap(close.x, close.y);
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(tw.world.Find("UI/SettingsPanel")->ActiveSelf());
    EXPECT_EQ(bus.Count("OnGameStart"), 0);

    // The world under the menu starts it.
    tw.Tap(540, 900);
    EXPECT_EQ(bus.Count("OnGameStart"), 1);
}
