/*
 * Each setter does three things: it drives the device or engine, marks the chosen option in the
 * panel and writes the choice to the preferences. ApplyStored replays the stored choices through
 * those same setters, so start-up and a player's tap take one path. Sensitivity is the exception,
 * as it goes to the slider and camera directly and is stored only by the slider's listener.
 */
#include "settings/SettingsManager.h"

#include <cmath>

#include "platform/render/QualitySettings.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"
#include "player/FPSCameraController.h"

using platform::PrefsStore;

RAILSHOT_COMPONENT(SettingsManager) {
    t.Field("SelectMusicOnOff", &SettingsManager::SelectMusicOnOff)
        .Field("SelectSFXOnOff", &SettingsManager::SelectSFXOnOff)
        .Field("SelectHapticOnOff", &SettingsManager::SelectHapticOnOff)
        .Field("SelectGraphicLowHigh", &SettingsManager::SelectGraphicLowHigh)
        .Field("sensitivy", &SettingsManager::sensitivy)
        .Field("sensitivySlider", &SettingsManager::sensitivySlider)
        .Field("mixer", &SettingsManager::mixer)
        .Field("defaultSensitivity", &SettingsManager::defaultSensitivity)
        .Field("hideAtCreation", &SettingsManager::hideAtCreation);
    t.Op("MusicOn", &SettingsManager::MusicOn)
        .Op("MusicOff", &SettingsManager::MusicOff)
        .Op("SfxOn", &SettingsManager::SfxOn)
        .Op("SfxOff", &SettingsManager::SfxOff)
        .Op("HapticOn", &SettingsManager::HapticOn)
        .Op("HapticOff", &SettingsManager::HapticOff)
        .Op("GraphicLevel", &SettingsManager::GraphicLevel)
        .Op("SensitivyChange", &SettingsManager::SensitivyChange);
}

namespace {
// Marks option `chosen` (0 or 1) of a pair and clears the other.
void Mark(const std::vector<platform::Ref<platform::Object>>& pair, int chosen) {
    // With chosen 1, entry 0 is hidden and entry 1 shown. Entries past the second are left alone,
    // and a short list or an empty reference is skipped.
    for (size_t i = 0; i < pair.size() && i < 2; ++i)
        if (platform::Object* o = pair[i].Get()) o->SetActive(static_cast<int>(i) == chosen);
}
}  // namespace

void SettingsManager::Awake() {
    // Must come before ApplyStored: HapticOn and HapticOff return at once while haptic is null, so
    // the stored vibration choice would not be applied.
    haptic = platform::Haptics::Receiver();
    ApplyStored();
    if (platform::Slider* s = sensitivySlider.Get())
        s->onValueChanged.Subscribe(this, &SettingsManager::SensitivyChange);
    if (hideAtCreation) GetObject()->SetActive(false);
}

// The listener is dropped here and not when the panel is disabled, because Awake itself may hide
// the panel and the slider must still work when it is opened.
void SettingsManager::OnDestroy() {
    if (platform::Slider* s = sensitivySlider.Get())
        s->onValueChanged.Unsubscribe(this, &SettingsManager::SensitivyChange);
}

FPSCameraController* SettingsManager::Camera() {
    // The search repeats on each call until a camera is found, then the reference keeps it. This
    // lets ApplyStored reach a camera that is created after the panel.
    if (!sensitivy) sensitivy = GetWorld()->FindObjectOfType<FPSCameraController>();
    return sensitivy.Get();
}

platform::AudioMixer* SettingsManager::Mixer() const {
    return mixer ? mixer : platform::AudioMixer::Main();
}

float SettingsManager::StoredSensitivity() const {
    const float v = PrefsStore::GetFloat(kSensitivityKey, defaultSensitivity);
    // Both limits are allowed. A stored 0.5 is above 0.2 and gives defaultSensitivity, 0.075
    // unless the scene sets another; it is not clamped to 0.2.
    if (std::isfinite(v) && v >= kMinSensitivity && v <= kMaxSensitivity) return v;
    return defaultSensitivity;
}

void SettingsManager::ApplyStored() {
    // Any other stored value leaves that setting as it is.
    switch (PrefsStore::GetInt(kQualityKey, 0)) {
        // The stored number is the reverse of the preset: 0 selects preset 1 and 1 selects preset
        // 0. A missing key also reads as 0, so a first run starts on high, and GraphicLevel then
        // writes that 0 back.
        case 0:
            GraphicLevel(1);
            break;
        case 1:
            GraphicLevel(0);
            break;
        default:
            break;
    }
    switch (PrefsStore::GetInt(kHapticKey, 0)) {
        case 0:
            HapticOn();
            break;
        case 1:
            HapticOff();
            break;
        default:
            break;
    }
    switch (PrefsStore::GetInt(kMusicKey, 0)) {
        case 0:
            MusicOn();
            break;
        case 1:
            MusicOff();
            break;
        default:
            break;
    }
    switch (PrefsStore::GetInt(kSfxKey, 0)) {
        case 0:
            SfxOn();
            break;
        case 1:
            SfxOff();
            break;
        default:
            break;
    }
    const float sensitivity = StoredSensitivity();
    if (platform::Slider* s = sensitivySlider.Get()) {
        // The range is set before the value so that the value is placed within the new limits. The
        // value is set without notifying, since ApplyStored may run again after Awake has
        // subscribed SensitivyChange, which would store and apply it a second time.
        s->minValue = kMinSensitivity;
        s->maxValue = kMaxSensitivity;
        s->SetValueWithoutNotify(sensitivity);
    }
    if (FPSCameraController* cam = Camera()) cam->SensitivySettings(sensitivity);
}

void SettingsManager::MusicOn() {
    // Volumes are in decibels, so 0 is unchanged level, not silence. Without a mixer the choice is
    // still marked and stored, unlike the haptic setters, which then do nothing.
    if (platform::AudioMixer* m = Mixer()) m->SetFloat(platform::AudioMixer::kMusic, 0.f);
    Mark(SelectMusicOnOff, 0);
    PrefsStore::SetInt(kMusicKey, 0);
}

void SettingsManager::MusicOff() {
    if (platform::AudioMixer* m = Mixer())
        m->SetFloat(platform::AudioMixer::kMusic, platform::AudioMixer::kSilentDb);
    Mark(SelectMusicOnOff, 1);
    PrefsStore::SetInt(kMusicKey, 1);
}

void SettingsManager::SfxOn() {
    if (platform::AudioMixer* m = Mixer()) m->SetFloat(platform::AudioMixer::kSFX, 0.f);
    Mark(SelectSFXOnOff, 0);
    PrefsStore::SetInt(kSfxKey, 0);
}

void SettingsManager::SfxOff() {
    if (platform::AudioMixer* m = Mixer())
        m->SetFloat(platform::AudioMixer::kSFX, platform::AudioMixer::kSilentDb);
    Mark(SelectSFXOnOff, 1);
    PrefsStore::SetInt(kSfxKey, 1);
}

void SettingsManager::HapticOn() {
    // A device without a receiver has no vibration to switch: nothing changes.
    if (!haptic) return;
    haptic->hapticsEnabled = true;
    haptic->outputLevel = 1.f;
    Mark(SelectHapticOnOff, 0);
    PrefsStore::SetInt(kHapticKey, 0);
}

void SettingsManager::HapticOff() {
    if (!haptic) return;
    haptic->hapticsEnabled = false;
    haptic->outputLevel = 0.f;
    Mark(SelectHapticOnOff, 1);
    PrefsStore::SetInt(kHapticKey, 1);
}

void SettingsManager::GraphicLevel(int value) {
    // Any value reaches the renderer, but only 0 and 1 are marked and stored. GraphicLevel(1)
    // stores 0, which ApplyStored later turns back into GraphicLevel(1).
    platform::QualitySettings::SetQualityLevel(value);
    if (value == 1) {
        Mark(SelectGraphicLowHigh, 1);
        PrefsStore::SetInt(kQualityKey, 0);
    } else if (value == 0) {
        Mark(SelectGraphicLowHigh, 0);
        PrefsStore::SetInt(kQualityKey, 1);
    }
}

void SettingsManager::SensitivyChange(float value) {
    if (!sensitivySlider) return;
    // Stored as the slider gives it; the range check happens on reading, in StoredSensitivity.
    PrefsStore::SetFloat(kSensitivityKey, value);
    if (FPSCameraController* cam = Camera()) cam->SensitivySettings(value);
}
