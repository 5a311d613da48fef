// The real scenes, headless: start-up, first-run cinematic, first campaign level.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "core/LoadScreen.h"
#include "platform/anim/Animator.h"
#include "platform/storage/Prefs.h"
#include "support/BusRecorder.h"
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
    Load(0);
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

TEST_F(SceneFlowTest, StartUpLoadsTheSavedLevelOnceTheCinematicWasPlayed) {
    PrefsStore::SetInt("PlayedCinematicLevel", 1);
    PrefsStore::SetInt("LastLevel", 3);
    Load(0);
    EXPECT_TRUE(RunUntilScene(5, 5.f));
    EXPECT_EQ(loads, (std::vector<int>{0, 5}));
}

TEST_F(SceneFlowTest, LevelOpensItsMenuThenTheFirstTapStartsIt) {
    PrefsStore::SetInt("PlayedCinematicLevel", 1);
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
