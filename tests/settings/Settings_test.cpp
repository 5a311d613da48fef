// The settings panel's choices, stored and applied again at start (the mixer, the quality
// preset, the haptics receiver, the camera's sensitivity), the shot and button vibrations and
// the level's kill counts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/EventManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/outside/Haptics.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/render/QualitySettings.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Slider.h"
#include "player/FPSCameraController.h"
#include "settings/HapticManager.h"
#include "settings/SettingsManager.h"
#include "settings/StatsManager.h"
#include "support/OutsideTest.h"
#include "support/TestWorld.h"

using platform::AudioMixer;
using platform::PrefsStore;
using platform::QualitySettings;

namespace {

// The panel as the level holds it: the choice marks, the slider, the level's camera.
struct SettingsFixture {
    // Built before the world and destroyed after it, because members follow their order of
    // declaration.
    test::FreshServices fresh;
    test::TestWorld w;
    SettingsManager* settings = nullptr;
    FPSCameraController* camera = nullptr;
    platform::Slider* slider = nullptr;
    std::vector<platform::Object*> marks;

    // Stored choices go in before the panel is made: that is a restart with them.
    explicit SettingsFixture(std::function<void()> stored = {}) {
        // Haptics and quality are put in a known state first and the stored choices come last, so
        // nothing here overwrites what a test put in.
        platform::Haptics::ResetForTests();
        QualitySettings::SetQualityLevel(QualitySettings::kHigh);
        if (stored) stored();
        camera = w.Make<FPSCameraController>("AimCamera");
        platform::Object* panel = w.Create("SettingsPanel");
        // The panel stays inactive while it is put together, so that SettingsManager does not
        // start before its slider and marks are connected.
        panel->SetActive(false);
        settings = panel->AddComponent<SettingsManager>();
        slider = w.Make<platform::Slider>("Slider", panel);
        settings->sensitivySlider = slider;
        // Each choice gets two marks, and the index is the option: for music 0 is on and 1 is off,
        // for graphics 0 is low and 1 is high.
        for (auto* pair : {&settings->SelectMusicOnOff, &settings->SelectSFXOnOff,
                           &settings->SelectHapticOnOff, &settings->SelectGraphicLowHigh})
            for (int i = 0; i < 2; ++i) {
                marks.push_back(w.Create("Mark", panel));
                pair->push_back(marks.back());
            }
        panel->SetActive(true);  // creation: the stored choices apply, the panel hides
        w.Step();
    }
    float Db(std::string_view name) {
        // No test expects 99, so a parameter the mixer does not know cannot pass for a real level.
        float v = 99.f;
        EXPECT_TRUE(AudioMixer::Main()->GetFloat(name, &v));
        return v;
    }
    bool Marked(const std::vector<platform::Ref<platform::Object>>& pair, int i) {
        return pair[static_cast<size_t>(i)]->ActiveSelf();
    }
};

}  // namespace

TEST(Settings, AFreshInstallHasEverythingOnAndHighGraphics) {
    SettingsFixture f;
    EXPECT_FALSE(f.settings->GetObject()->ActiveSelf());  // hidden until opened
    EXPECT_EQ(f.Db("Music"), 0.f);
    EXPECT_EQ(f.Db("SFX"), 0.f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // The stored number runs against the live level: 0 in the store goes with level 1, high
    // graphics. The fallback of 7 keeps a missing key from looking like a stored 0.
    EXPECT_EQ(PrefsStore::GetInt("QualityLevel", 7), 0);
    EXPECT_TRUE(PrefsStore::HasKey("QualityLevel"));
    EXPECT_TRUE(f.Marked(f.settings->SelectMusicOnOff, 0));
    EXPECT_FALSE(f.Marked(f.settings->SelectMusicOnOff, 1));
    EXPECT_TRUE(f.Marked(f.settings->SelectGraphicLowHigh, 1));
    // The default has to reach both the camera and the slider, or the panel would show a value
    // that is not in use.
    EXPECT_FLOAT_EQ(f.camera->draggingPower, 0.075f);
    EXPECT_FLOAT_EQ(f.slider->value, 0.075f);
    EXPECT_TRUE(platform::Haptics::Receiver()->hapticsEnabled);
}

TEST(Settings, EveryChoiceSurvivesARestart) {
    {
        // The inner scope ends the first run completely before the second fixture is built.
        SettingsFixture f;
        f.settings->MusicOff();
        f.settings->SfxOff();
        f.settings->HapticOff();
        f.settings->GraphicLevel(0);
        f.slider->SetValue(0.2f);
        EXPECT_EQ(f.Db("Music"), AudioMixer::kSilentDb);
        EXPECT_FLOAT_EQ(f.camera->draggingPower, 0.2f);  // the camera turns faster at once
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    }
    // A new run with what was stored (the test world keeps the store's values in memory).
    const std::string text = PrefsStore::Text();
    // The saved text is put back inside the callback, before the panel is made, so that its
    // start-up reads the old choices.
    SettingsFixture f([&] {
        PrefsStore::ReadText(text);
        // Turns the music up first, so that silence afterwards can only come from the stored
        // choice being applied.
        AudioMixer::Main()->SetFloat("Music", 0.f);
    });
    // The key reads the other way round: 1 is stored when the music is off.
    EXPECT_EQ(PrefsStore::GetInt("MusicOn"), 1);
    EXPECT_EQ(f.Db("Music"), AudioMixer::kSilentDb);
    EXPECT_EQ(f.Db("SFX"), AudioMixer::kSilentDb);
    // The fixture sets high quality before the panel starts, so level 0 must have come from the
    // store.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(QualitySettings::Current().fog);
    EXPECT_FALSE(platform::Haptics::Receiver()->hapticsEnabled);
    EXPECT_TRUE(f.Marked(f.settings->SelectGraphicLowHigh, 0));
    EXPECT_FLOAT_EQ(f.camera->draggingPower, 0.2f);
    EXPECT_FLOAT_EQ(PrefsStore::GetFloat("SensitivySettings"), 0.2f);
}

TEST(Settings, StoredValuesOutsideTheirRangeLeaveTheSettingOrTakeTheDefault) {
    // Not a number, too large, negative and zero: each must give the default of 0.075, so zero
    // itself lies outside the accepted range.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), 50.f, -1.f, 0.f}) {
        SCOPED_TRACE(bad);
        SettingsFixture f([&] {
            PrefsStore::SetFloat("SensitivySettings", bad);
            PrefsStore::SetInt("MusicOn", 7);
            PrefsStore::SetInt("QualityLevel", -3);
        });
        EXPECT_FLOAT_EQ(f.camera->draggingPower, 0.075f);
        // Not 0 or 1: the music and the graphics are left as they are, and nothing is stored.
        EXPECT_EQ(PrefsStore::GetInt("MusicOn"), 7);
        EXPECT_EQ(PrefsStore::GetInt("QualityLevel"), -3);
        // Level 1 is what the fixture set beforehand; the stored -3 was passed over and not turned
        // into a level.
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    }
}

TEST(Settings, ADeviceWithoutVibrationIgnoresItsButtons) {
    // Overridden in the callback, so the device already lacks vibration when the panel starts.
    SettingsFixture f([] { platform::ServiceSettings::Override("haptics.receiver", "false"); });
    f.settings->HapticOff();
    f.settings->HapticOn();
    // Neither the start-up nor the two buttons may write the key.
    EXPECT_FALSE(PrefsStore::HasKey("HapticOn"));
    platform::ServiceSettings::Reset();
}

TEST(Settings, ShotsAndButtonsVibrateWhileVibrationIsOn) {
    SettingsFixture f;
    f.w.Make<HapticManager>("Haptics");
    f.w.Step();
    // Only the difference counts, since the fixture may have played something before.
    const int before = platform::Haptics::PlayedCount();
    EventManager::OnShoot.Raise();
    EventManager::OnButtonClick.Raise();
    EXPECT_EQ(platform::Haptics::PlayedCount(), before + 2);
    EXPECT_TRUE(f.w.Logged("haptics: shoot 40 ms at 0.60"));
    f.settings->HapticOff();
    EventManager::OnShoot.Raise();
    // The shot is still raised, but with vibration off it adds nothing to the count.
    EXPECT_EQ(platform::Haptics::PlayedCount(), before + 2);
}

TEST(Stats, KillsAndHeadshotsAreCountedForTheLevel) {
    test::TestWorld w;
    auto* stats = w.Make<StatsManager>("Stats");
    // The labels are connected before the first step, so they are in place when the component
    // starts.
    stats->killCountText = w.Create("Kills")->AddComponent<platform::Text>();
    stats->headShotCountText = w.Create("Heads")->AddComponent<platform::Text>();
    w.Step();
    for (int i = 0; i < 3; ++i) EventManager::OnKillEnemy.Raise();
    // A headshot is counted on its own and adds no kill: three kills and one headshot stay 3 and
    // 1.
    EventManager::OnHeadShot.Raise();
    EXPECT_EQ(stats->killCount, 3);
    EXPECT_EQ(stats->headShot, 1);
    EXPECT_EQ(stats->killCountText->text, "3");
    EXPECT_EQ(stats->headShotCountText->text, "1");
}
