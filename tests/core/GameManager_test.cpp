/*
 * Drives a GameManager with taps, direct calls and the settings pause, and judges it by its public
 * flags, the events counted on the bus, the time scale and the mixer's music level. The fixture's
 * tests run twice, with pointer and with touch input, because a tap has to start a level the same
 * way on both. The flow tests call the manager directly and run once. Time scale is static state,
 * so the fixture puts it back to 1 afterwards.
 */
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/LevelData.h"
#include "hud/UIManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Time.h"
#include "platform/storage/Prefs.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"

using namespace platform;

class GameManagerTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Input::SetTouchMode(GetParam());
        LevelData::ClearCache();
    }
    void TearDown() override { Time::SetTimeScale(1.f); }
    // A level's GameManager; `configure` sets its scene fields before its creation hook.
    GameManager* MakeManager(const std::function<void(GameManager*)>& configure = {}) {
        Object* o = tw.Create("GameManager");
        // The object is inactive while the component is added, so the creation hook waits for
        // SetActive(true) and sees the fields that configure wrote.
        o->SetActive(false);
        auto* gm = o->AddComponent<GameManager>();
        if (configure) configure(gm);
        o->SetActive(true);
        tw.Step();
        return gm;
    }
    test::TestWorld tw;
    test::BusRecorder bus;
};

INSTANTIATE_TEST_SUITE_P(Devices, GameManagerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Pointer"; });

TEST_P(GameManagerTest, FirstTapAfterTheMenuOpenedStartsTheLevelOnce) {
    GameManager* gm = MakeManager();
    EXPECT_EQ(GameManager::instance.Get(), gm);
    tw.Tap(500, 900);  // the menu is still opening
    EXPECT_EQ(bus.Count("OnGameStart"), 0);
    gm->MainMenuOpened();
    tw.Tap(500, 900);
    EXPECT_TRUE(gm->isGameStart);
    EXPECT_EQ(bus.Count("OnGameStart"), 1);
    tw.Tap(500, 900);
    EXPECT_EQ(bus.Count("OnGameStart"), 1);
}

// The press begins before MainMenuOpened, so neither holding it for ten more steps nor releasing
// it may start the level.
TEST_P(GameManagerTest, OnlyAPressInThisFrameCounts) {
    GameManager* gm = MakeManager();
    tw.Down(500, 900);  // pressed while the menu was opening, and held
    tw.Step();
    gm->MainMenuOpened();
    tw.Step(10);
    tw.Up();
    tw.Step();
    EXPECT_EQ(bus.Count("OnGameStart"), 0);
}

TEST_P(GameManagerTest, StopPlayableAtStartHoldsTapsUntilPlayableStart) {
    // The flag has to be set before creation, which turns it into isGamePlayable == false.
    // MainMenuOpened does not lift that hold; PlayableStart does.
    GameManager* gm = MakeManager([](GameManager* g) { g->stopPlayableAtStart = true; });
    gm->MainMenuOpened();
    EXPECT_FALSE(gm->isGamePlayable);
    tw.Tap(500, 900);
    EXPECT_EQ(bus.Count("OnGameStart"), 0);
    gm->PlayableStart();
    EXPECT_FALSE(gm->stopPlayableAtStart);
    tw.Tap(500, 900);
    EXPECT_EQ(bus.Count("OnGameStart"), 1);
}

TEST_P(GameManagerTest, TheLastManagerCreatedIsTheInstance) {
    MakeManager();
    GameManager* second = MakeManager();
    EXPECT_EQ(GameManager::instance.Get(), second);
    // The first manager still exists here, yet instance becomes null: it does not fall back to an
    // earlier manager.
    Destroy(second->GetObject());
    tw.Step();
    EXPECT_EQ(GameManager::instance.Get(), nullptr);
}

// The tutorial path may start the level again: each start raises OnGameStart again.
TEST(GameManagerFlow, EveryGameStartRaisesAndAWinRaisesOnWin) {
    test::TestWorld tw;
    test::BusRecorder bus;
    LevelData::ClearCache();
    PrefsStore::SetInt("PlayedCinematicLevel", 1);
    PrefsStore::SetInt("LastLevel", 1);
    auto* gm = tw.Make<GameManager>();
    gm->GameStart();
    // GameStart itself does not filter repeats, unlike the tap path, where a second tap raises
    // nothing.
    gm->GameStart();
    EXPECT_EQ(bus.Count("OnGameStart"), 2);
    EXPECT_TRUE(gm->isGameStart);
    gm->Win();
    EXPECT_EQ(bus.Count("OnWin"), 1);
}

TEST(GameManagerFlow, SettingsPauseStopsTimeAndSilencesTheMusic) {
    struct Case {
        const char* what;
        int musicOn;  // "MusicOn" holds 0 while music is enabled; -1 leaves it unset
        float musicAfterClose;
    };
    const Case cases[] = {
        {"music enabled", 0, 0.f},
        {"nothing stored reads as enabled", -1, 0.f},
        {"music disabled stays silent", 1, -80.f},
    };
    for (const Case& c : cases) {
        // A new world per case starts with fresh preferences, which the -1 case needs to find
        // "MusicOn" unset.
        test::TestWorld tw;
        // The level's UI manager shows the settings panel.
        Object* hud = tw.Create("UI");
        hud->SetActive(false);
        Object* panel = tw.Create("SettingsPanel", hud);
        panel->SetActive(false);
        hud->AddComponent<UIManager>()->settingsPanel = panel;
        hud->SetActive(true);
        if (c.musicOn >= 0) PrefsStore::SetInt("MusicOn", c.musicOn);
        auto* gm = tw.Make<GameManager>();
        gm->audioMixer = AudioMixer::Main();
        // Starts at a value that no case expects, so a read that left it untouched would fail the
        // comparison.
        float db = 1.f;

        gm->OpenSettings();
        EXPECT_EQ(Time::TimeScale(), 0.f) << c.what;
        ASSERT_TRUE(gm->audioMixer->GetFloat("Music", &db));
        EXPECT_EQ(db, -80.f) << c.what;
        EXPECT_TRUE(panel->ActiveSelf());

        gm->CloseSettings();
        EXPECT_EQ(Time::TimeScale(), 1.f) << c.what;
        ASSERT_TRUE(gm->audioMixer->GetFloat("Music", &db));
        // Opening mutes in all three cases, while closing depends on the preference: 0 or unset
        // returns to 0 dB, 1 stays at -80.
        EXPECT_EQ(db, c.musicAfterClose) << c.what;
        EXPECT_FALSE(panel->ActiveSelf());
    }
}
