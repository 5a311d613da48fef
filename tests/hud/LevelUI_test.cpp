// The level UI template in the real chapter-one scenes, played headless the way a person taps.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "hud/DynamiteCanvas.h"
#include "hud/UIManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerHealth.h"
#include "support/BusRecorder.h"
#include "support/SeasonedPlayer.h"
#include "support/TestWorld.h"
#include "support/UiTest.h"
#include "weapons/WeaponController.h"

using platform::Object;
using platform::PrefsStore;

// Loads the built scenes by index into a TestWorld and plays them through taps at the screen
// centres of objects found by path. Results are read from what is visible, label texts, stored
// prefs, event counts and the sounds that are playing. SetUp() must load the build list first,
// because Load() picks scenes from it. Balances and unlock progress go into the prefs before
// Load(), so they are in place when the level starts, and StartLevel() then taps past the start
// menu for tests that need the HUD.
class LevelUITest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache is static and outlives a test's world, so each test begins by emptying it.
        LevelData::ClearCache();
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the
        // build list.
        ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
        PrefsStore::SetInt("PlayedCinematicLevel", 1);
        test::SeasonedPlayer();
    }
    // The time scale is global, and a test that fails while the game is paused would otherwise
    // leave it at 0 for the next one.
    void TearDown() override { platform::Time::SetTimeScale(1.f); }
    void Load(int index) {
        // ASSERT_TRUE leaves only this helper when a load fails; the calling test goes on with its
        // next line.
        std::string error;
        ASSERT_TRUE(tw.world.LoadScene(index, &error)) << error;
    }
    // A missing object counts as hidden, just like one that is switched off itself or sits under a
    // hidden parent.
    bool Shown(const char* path) {
        Object* o = tw.world.Find(path);
        return o && o->ActiveInHierarchy();
    }
    // Sends a real tap to the middle of the object instead of calling its handler, so the button
    // must be laid out, reachable and not covered by something else.
    void Click(const char* path) {
        platform::vec2 at;
        ASSERT_TRUE(platform::UiScreenCenter(tw.world.Find(path), &at)) << path;
        tw.Tap(at.x, at.y);
    }
    bool RunUntilScene(int index, float seconds) {
        // The deadline is in real time, so the wait also ends while the game's time stands still.
        const double end = platform::Time::RealTime() + seconds;
        while (tw.world.ActiveSceneIndex() != index && platform::Time::RealTime() < end) tw.Step();
        return tw.world.ActiveSceneIndex() == index;
    }
    platform::AudioSource* Source(const char* path) {
        Object* o = tw.world.Find(path);
        return o ? o->GetComponent<platform::AudioSource>() : nullptr;
    }
    // False for a missing object or one without an audio source, as well as for a silent one.
    bool Playing(const char* path) {
        platform::AudioSource* s = Source(path);
        return s && s->IsPlaying();
    }
    // Clicks heard so far (each rings for a tenth of a second).
    int Clicks() {
        return tw.world.GetSystem<platform::AudioSystem>()->ActiveVoiceCountOf(
            Source("UI/Sounds/Click"));
    }
    // Taps the world once the start menu has opened.
    void StartLevel() {
        tw.Advance(1.f);
        tw.Tap(540, 1000);
    }
    test::TestWorld tw;
};

TEST_F(LevelUITest, EveryChapterOneLevelHasTheLevelUI) {
    // The order follows the build indexes: names[0] belongs to scene 2 and names[4] to scene 6.
    const char* names[] = {"The Saloon", "Main Street", "The Bank", "Railway Yard",
                           "The Outlaw's Den"};
    for (int level = 0; level < 5; ++level) {
        Load(2 + level);
        tw.Step();
        ASSERT_NE(UIManager::instance.Get(), nullptr) << level;
        // Across the five loads the instance has to belong to the scene just loaded, not to the
        // one before it.
        EXPECT_EQ(UIManager::instance->GetObject(), tw.world.Find("UI"));
        EXPECT_NE(GoldManager::Instance(), nullptr);
        EXPECT_NE(DiamondManager::Instance(), nullptr);
        EXPECT_NE(DynamiteCanvas::Instance(), nullptr);
        auto* title = tw.world.Find("UI/MainMenu/Banner/LevelName")->GetComponent<platform::Text>();
        EXPECT_EQ(title->PlainText(), names[level]);
        EXPECT_TRUE(Shown("UI/MainMenu"));
        EXPECT_TRUE(Shown("UI/MoneyMenu"));
        EXPECT_FALSE(Shown("UI/InGameUI"));
    }
}

TEST_F(LevelUITest, TheMoneyPanelShowsTheStoredBalances) {
    PrefsStore::SetInt("Gold", 1234);
    PrefsStore::SetInt("Diamond", 56);
    Load(2);
    tw.Step();
    EXPECT_EQ(tw.world.Find("UI/MoneyMenu/Gold/Amount")->GetComponent<platform::Text>()->text,
              "1234");
    EXPECT_EQ(tw.world.Find("UI/MoneyMenu/Diamond/Amount")->GetComponent<platform::Text>()->text,
              "56");
}

TEST_F(LevelUITest, TheFirstTapBringsUpTheHudAndTheMiddleOfTheScreenStaysFreeForAiming) {
    // 100 counts as unlocked, without which the dynamite counter checked below would not be
    // expected.
    PrefsStore::SetInt("CompletedDynamiteCanvas", 100);
    Load(2);
    StartLevel();
    EXPECT_TRUE(GameManager::instance->isGameStart);
    EXPECT_FALSE(Shown("UI/MainMenu"));
    EXPECT_FALSE(Shown("UI/MoneyMenu"));
    EXPECT_TRUE(Shown("UI/InGameUI"));
    EXPECT_TRUE(Shown("UI/InGameUI/ReloadButton"));
    EXPECT_TRUE(Shown("UI/InGameUI/DynamiteCount"));
    tw.Step();
    // Drags to aim start anywhere but on the HUD's buttons.
    for (float y : {850.f, 960.f, 1400.f})
        for (float x : {200.f, 540.f, 880.f}) {
            platform::Input::PointerMove({x, y});
            // The pointer's new place is taken up during a step, so the question comes after it.
            tw.Step();
            EXPECT_FALSE(platform::IsPointerOverUI()) << x << "," << y;
        }
    platform::vec2 reload;
    ASSERT_TRUE(platform::UiScreenCenter(tw.world.Find("UI/InGameUI/ReloadButton"), &reload));
    platform::Input::PointerMove(reload);
    tw.Step(2);
    // The same question over a real button has to answer yes, or the nine answers of no above
    // would prove nothing.
    EXPECT_TRUE(platform::IsPointerOverUI());
}

TEST_F(LevelUITest, TheAmmunitionLabelShowsTheMagazineFromTheFirstTap) {
    Load(2);
    tw.Step();
    ASSERT_NE(WeaponController::instance.Get(), nullptr);
    Weapon gun;
    // The 6 is the magazine size that the label is expected to show on both sides of its slash.
    gun._weaponInfos.push_back({0, 6, 10});
    // Set before the first tap, because the label has to be right as soon as the HUD appears.
    WeaponController::instance->SetWeapon(&gun);
    StartLevel();
    EXPECT_EQ(tw.world.Find("UI/InGameUI/Ammo/BulletText")->GetComponent<platform::Text>()->text,
              "6/6");
}

TEST_F(LevelUITest, TheRefillButtonBuysSticksWithDiamondsAndTheCounterShowsThem) {
    PrefsStore::SetInt("CompletedDynamiteCanvas", 100);
    // One refill takes 75 down to 5, a price of 70, so a second one cannot be paid for.
    PrefsStore::SetInt("Diamond", 75);
    Load(2);
    StartLevel();
    tw.Step();
    Click("UI/InGameUI/DynamiteCount/DiamondBuy");
    EXPECT_EQ(DiamondManager::Diamond(), 5);
    EXPECT_EQ(
        tw.world.Find("UI/InGameUI/DynamiteCount/Count")->GetComponent<platform::Text>()->text,
        "6/0");
    Click("UI/InGameUI/DynamiteCount/DiamondBuy");  // 5 diamonds: nothing
    EXPECT_EQ(DiamondManager::Diamond(), 5);
}

TEST_F(LevelUITest, WinningGoesThroughTheDynamitePanelToTheNextLevel) {
    Load(2);
    StartLevel();
    // Created after the level has begun, so its counts cover only the win.
    test::BusRecorder bus;
    EXPECT_TRUE(Playing("Music"));
    // Raised directly, which saves fighting through the whole level to reach its end.
    EventManager::OnWin.Raise();
    tw.Step();
    // The level's music gives way to the win's jingle.
    EXPECT_FALSE(Playing("Music"));
    EXPECT_TRUE(Playing("UI/Sounds/WinJingle"));
    // The end comes in two stages: at 2.1 seconds the balances are back but the win panel is not,
    // and by 2.6 seconds it is open.
    tw.Advance(2.1f);
    EXPECT_TRUE(Shown("UI/MoneyMenu"));
    EXPECT_FALSE(Shown("UI/WinPanel"));
    tw.Advance(0.5f);
    ASSERT_TRUE(Shown("UI/WinPanel"));
    EXPECT_TRUE(Playing("UI/Sounds/EndMusic"));
    // The end panel plays the level's own piece again.
    EXPECT_EQ(tw.world.Find("UI/Sounds/EndMusic")->GetComponent<platform::AudioSource>()->clip,
              tw.world.Find("Music")->GetComponent<platform::AudioSource>()->clip);
    EXPECT_EQ(bus.Count("OnFinishLevel"), 1);
    tw.Advance(2.1f);  // the win panel's buttons open after 2 s
    Click("UI/WinPanel/Card/NextButton");
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 1);
    EXPECT_FALSE(Shown("UI/WinPanel"));
    EXPECT_TRUE(Shown("UI/DynamiteCanvas/Panel"));
    // The first level end adds its 40 as soon as the panel opens, before the bar has filled.
    EXPECT_EQ(DynamiteCanvas::CompletedDynamite(), 40);
    // Leaves time for the wait and the fill, after which the panel's own next button appears.
    tw.Advance(1.7f);
    ASSERT_TRUE(Shown("UI/DynamiteCanvas/Panel/Card/NextButton"));
    EXPECT_EQ(tw.world.Find("UI/DynamiteCanvas/Panel/Card/Percent")
                  ->GetComponent<platform::Text>()
                  ->PlainText(),
              "%40");
    EXPECT_TRUE(Playing("UI/Sounds/EndMusic"));  // through the dynamite panel
    tw.Step();
    Click("UI/DynamiteCanvas/Panel/Card/NextButton");
    // Still 1 rather than 2, because the win panel's click has long since stopped sounding.
    EXPECT_EQ(Clicks(), 1);
    // Scene 3 is the second level. The load may take a moment, so up to 3 seconds are allowed.
    EXPECT_TRUE(RunUntilScene(3, 3.f));
}

TEST_F(LevelUITest, DyingOpensTheFailPanelWhichPlaysTheLevelAgain) {
    Load(2);
    StartLevel();
    EventManager::OnFail.Raise();
    tw.Step();
    EXPECT_FALSE(Playing("Music"));
    EXPECT_TRUE(Playing("UI/Sounds/FailJingle"));
    // The fail panel has to be open after 1.6 seconds, sooner than the win panel is expected.
    tw.Advance(1.6f);
    ASSERT_TRUE(Shown("UI/FailPanel"));
    EXPECT_TRUE(Playing("UI/Sounds/EndMusic"));
    EXPECT_TRUE(GameManager::instance->isGameFinish);
    tw.Step();
    std::vector<int> loads;
    // Listens only from here on, so the list leaves out the load that began the test.
    tw.world.OnSceneLoaded.Listen([&](int index) { loads.push_back(index); });
    Click("UI/FailPanel/Card/RestartButton");
    // Runs well past the reload, so that a second, unwanted load would show up in the list.
    tw.Advance(2.f);
    EXPECT_EQ(loads, (std::vector<int>{2}));
    // A lost level does not count as completed, so the stored progress stays at 0.
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 0);
}

TEST_F(LevelUITest, TheSettingsButtonPausesThroughTheGameFlow) {
    Load(2);
    // Waits for the menu without tapping the world, since the level must still be unstarted at the
    // end of this test.
    tw.Advance(1.f);
    Click("UI/MainMenu/SettingsButton");
    EXPECT_TRUE(Shown("UI/SettingsPanel"));
    EXPECT_EQ(platform::Time::TimeScale(), 0.f);
    EXPECT_EQ(Clicks(), 1);  // heard while the game stands still
    // The panel has to close while the time scale is 0, so nothing it needs may depend on game
    // time.
    Click("UI/SettingsPanel/CloseButton");
    // The two clicks follow each other so closely that the first still sounds, and both are
    // counted.
    EXPECT_EQ(Clicks(), 2);
    EXPECT_FALSE(Shown("UI/SettingsPanel"));
    EXPECT_EQ(platform::Time::TimeScale(), 1.f);
    // The taps on the two buttons must not also pass as the tap that starts the level.
    EXPECT_FALSE(GameManager::instance->isGameStart);
}

TEST_F(LevelUITest, EveryLevelsHeartGoesHalfAndLowWithTheOverlayAndTheMuffledSound) {
    // These are build indexes, so 2 to 6 covers the five levels of the chapter.
    for (int level = 2; level <= 6; ++level) {
        SCOPED_TRACE(level);
        Load(level);
        StartLevel();
        auto* health = tw.world.FindObjectOfType<PlayerHealth>();
        ASSERT_NE(health, nullptr);
        platform::AudioMixer* mixer = GameManager::instance->audioMixer;
        ASSERT_NE(mixer, nullptr);
        // Joins the names of all visible hearts, so two showing at once would give something like
        // "halflow" and fail; a match also proves that the other two are hidden.
        const auto hearts = [&] {
            return std::string(Shown("UI/InGameUI/HealthPanel/HeartFull") ? "full" : "") +
                   (Shown("UI/InGameUI/HealthPanel/HeartHalf") ? "half" : "") +
                   (Shown("UI/InGameUI/HealthPanel/HeartLow") ? "low" : "");
        };
        float cutoff = 0.f;
        EXPECT_EQ(hearts(), "full");
        health->GetDamage(30);  // 70
        EXPECT_EQ(hearts(), "full");
        EXPECT_FALSE(Shown("UI/InGameUI/LowHealth"));
        health->GetDamage(25);  // 45
        // The half heart and the overlay come together, somewhere between 70 and 45.
        EXPECT_EQ(hearts(), "half");
        EXPECT_TRUE(Shown("UI/InGameUI/LowHealth"));
        ASSERT_TRUE(mixer->GetFloat("Cutoff freq", &cutoff));
        // At 45 the overlay is already up but the sound is still open; the muffling belongs to the
        // low heart.
        EXPECT_EQ(cutoff, PlayerHealth::kOpenCutoffHz);
        health->GetDamage(10);  // 35
        EXPECT_EQ(hearts(), "low");
        EXPECT_TRUE(Shown("UI/InGameUI/LowHealth"));
        ASSERT_TRUE(mixer->GetFloat("Cutoff freq", &cutoff));
        // Between 45 and 35 the heart drops to low and the filter closes to its muffled value.
        EXPECT_EQ(cutoff, PlayerHealth::kMuffledCutoffHz);
        EXPECT_EQ(tw.world.Find("UI/InGameUI/HealthPanel/Health")
                      ->GetComponent<platform::Text>()
                      ->PlainText(),
                  "35");
    }
}

TEST_F(LevelUITest, TheHudKeepsToTheScreenEdgesOnPhonesAndTablets) {
    // Every button up at once; on each shape they stay on screen, apart, off the crosshair,
    // and the dynamite row keeps out of the band around the horizon where enemies stand.
    const char* buttons[] = {"UI/InGameUI/HealthPanel",    "UI/InGameUI/DynamiteCount",
                             "UI/InGameUI/DynamiteButton", "UI/InGameUI/Ammo",
                             "UI/InGameUI/ReloadButton",   "UI/InGameUI/CoverButtons",
                             "UI/InGameUI/SniperButton"};
    struct Shape {
        int width, height;
    } shapes[] = {{540, 960}, {768, 1024}, {1080, 2400}, {1200, 1920}};
    PrefsStore::SetInt("CompletedDynamiteCanvas", 100);
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        // Set before the load, so the scene is laid out for this shape from its first frame, and
        // limited to one round of the loop.
        test::ScreenSize screen(s.width, s.height);
        Load(2);
        StartLevel();
        // Forced on after the start, because several of these are hidden in ordinary play and
        // would otherwise not be compared.
        for (const char* path : buttons) tw.world.Find(path)->SetActive(true);
        // Gives the layout a frame to place the buttons just switched on before their rectangles
        // are read.
        tw.Step();
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        std::vector<platform::UiRect> rects;
        for (const char* path : buttons) {
            const platform::UiRect r =
                tw.world.Find(path)->GetComponent<platform::RectTransform>()->ScreenRect();
            EXPECT_GE(r.min.x, 0.f) << path;
            EXPECT_GE(r.min.y, 0.f) << path;
            EXPECT_LE(r.max.x, w) << path;
            EXPECT_LE(r.max.y, h) << path;
            // Off the middle, where the crosshair is and the aiming drags go.
            const bool overCentre = r.max.x > w * 0.3f && r.min.x < w * 0.7f &&
                                    r.max.y > h * 0.35f && r.min.y < h * 0.65f;
            // On a 540 by 960 screen the closed area runs from 162 to 378 across and from 336 to
            // 624 in height. A button may touch its edge but not enter it.
            EXPECT_FALSE(overCentre) << path;
            // Each rectangle is compared with those gathered before it, so every pair of buttons
            // is checked once.
            for (const platform::UiRect& o : rects)
                EXPECT_FALSE(r.max.x > o.min.x && r.min.x < o.max.x && r.max.y > o.min.y &&
                             r.min.y < o.max.y)
                    << path << " overlaps another button";
            // Added only after the comparison, or each button would be found to overlap itself.
            rects.push_back(r);
        }
        for (const char* path : {"UI/InGameUI/DynamiteButton", "UI/InGameUI/DynamiteCount"}) {
            const platform::UiRect r =
                tw.world.Find(path)->GetComponent<platform::RectTransform>()->ScreenRect();
            // For a height of 960 this keeps each one wholly within the first 288 pixels or from
            // 672 on.
            EXPECT_TRUE(r.max.y <= h * 0.3f || r.min.y >= h * 0.7f) << path;
        }
    }
}

TEST_F(LevelUITest, TheTntButtonTakesTheStickAndPutsItBackAndTheCrosshairWaitsForAStop) {
    PrefsStore::SetInt("CompletedDynamiteCanvas", 100);
    Load(2);
    tw.Advance(1.f);
    EXPECT_FALSE(Shown("UI/AimCanvas/OneShotAim"));  // the start menu
    tw.Tap(540, 1000);
    test::BusRecorder bus;
    // Allows up to 900 steps for the walk to the first stop area, and the crosshair has to stay
    // hidden in each one until the event comes.
    for (int i = 0; i < 900 && bus.Count("OnPlayerInStopArea") == 0; ++i) {
        EXPECT_FALSE(Shown("UI/AimCanvas/OneShotAim"));  // walking
        tw.Step();
    }
    ASSERT_EQ(bus.Count("OnPlayerInStopArea"), 1);
    tw.Advance(0.3f);  // the turn to the area, then combat opens
    EXPECT_TRUE(Shown("UI/AimCanvas/OneShotAim"));
    // The button pictures what a tap would bring: the stick while the gun is in hand, the gun
    // while the stick is.
    ASSERT_TRUE(Shown("UI/InGameUI/DynamiteButton/DynamiteLook"));
    Click("UI/InGameUI/DynamiteButton");
    EXPECT_TRUE(WeaponController::instance->isDynamiteUsing);
    EXPECT_TRUE(Shown("UI/InGameUI/DynamiteButton/GunLook"));
    // The crosshair goes with the gun, so it disappears as soon as the stick is taken out.
    EXPECT_FALSE(Shown("UI/AimCanvas/OneShotAim"));
    tw.Step();
    Click("UI/InGameUI/DynamiteButton");
    EXPECT_FALSE(WeaponController::instance->isDynamiteUsing);
    // Putting the stick back unthrown must not use it up.
    EXPECT_EQ(WeaponController::instance->DynamiteCount, 1);
    EXPECT_TRUE(Shown("UI/InGameUI/DynamiteButton/DynamiteLook"));
    tw.Step();
    // Checked a step after the tap, by when the gun's crosshair should be back.
    EXPECT_TRUE(Shown("UI/AimCanvas/OneShotAim"));
}

TEST_F(LevelUITest, EachCoverButtonTapMovesOnceInOrOut) {
    Load(2);
    StartLevel();
    tw.Step();
    // As at a stop area that offers cover.
    tw.world.Find("UI/InGameUI/CoverButtons")->SetActive(true);
    // The parent alone is not enough; the button for going in has its own switch.
    tw.world.Find("UI/InGameUI/CoverButtons/CoverIn")->SetActive(true);
    tw.Step();
    test::BusRecorder bus;
    Click("UI/InGameUI/CoverButtons/CoverIn");
    EXPECT_EQ(bus.Count("OnCoverIn"), 1);
    // The tap swaps the two buttons, which is why the one for leaving can be pressed straight
    // away.
    ASSERT_TRUE(Shown("UI/InGameUI/CoverButtons/CoverOut"));
    Click("UI/InGameUI/CoverButtons/CoverOut");
    // One tap must not also reach the button that takes its place, so each event is expected once.
    EXPECT_EQ(bus.Count("OnCoverExit"), 1);
    // Counts both taps together, one click for each.
    EXPECT_EQ(bus.Count("OnButtonClick"), 2);
}
