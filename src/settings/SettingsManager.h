#pragma once
// The settings panel: music and sound effects on or off (the mixer's "Music" and "SFX"
// volumes), vibration on or off (the device's haptics receiver), graphics low or high (the
// renderer's quality preset) and the aiming sensitivity (the first-person camera's drag
// power). Every choice is stored and applied again at start:
//   "MusicOn", "SFXOn", "HapticOn"   0 on, 1 off
//   "QualityLevel"                   0 high (preset 1), 1 low (preset 0)
//   "SensitivySettings"              the sensitivity (float)
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/outside/Haptics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

class FPSCameraController;

class SettingsManager : public platform::Component {
public:
    // Scene data: the marks of the chosen option, index 0 "on" (for graphics "low"), index 1
    // "off" (graphics "high").
    std::vector<platform::Ref<platform::Object>> SelectMusicOnOff;
    std::vector<platform::Ref<platform::Object>> SelectSFXOnOff;
    std::vector<platform::Ref<platform::Object>> SelectHapticOnOff;
    std::vector<platform::Ref<platform::Object>> SelectGraphicLowHigh;
    // The camera the sensitivity goes to; the level's first-person camera when not set.
    platform::Ref<FPSCameraController> sensitivy;
    platform::Ref<platform::Slider> sensitivySlider;
    // The mixer with "Music" and "SFX"; the main mixer when not set.
    platform::AudioMixer* mixer = nullptr;
    float defaultSensitivity = 0.075f;
    // The panel carries this component and is hidden until opened, but the choices apply from
    // the level's creation: the panel starts shown, applies them and hides itself.
    bool hideAtCreation = true;

    platform::HapticReceiver* haptic = nullptr;  // found at start; null on a device without

    void Awake() override;
    void OnDestroy() override;

    void MusicOn();
    void MusicOff();
    void SfxOn();
    void SfxOff();
    void HapticOn();
    void HapticOff();
    // 0 low, 1 high.
    void GraphicLevel(int value);
    // The slider's listener.
    void SensitivyChange(float value);

    // Applies every stored choice (start, and the level's camera when it comes later).
    void ApplyStored();

    static constexpr const char* kMusicKey = "MusicOn";
    static constexpr const char* kSfxKey = "SFXOn";
    static constexpr const char* kHapticKey = "HapticOn";
    static constexpr const char* kQualityKey = "QualityLevel";
    static constexpr const char* kSensitivityKey = "SensitivySettings";
    // What the slider may set: a turn too slow to aim with or too fast to follow is no choice.
    static constexpr float kMinSensitivity = 0.02f;
    static constexpr float kMaxSensitivity = 0.2f;

private:
    FPSCameraController* Camera();
    platform::AudioMixer* Mixer() const;
    // The stored sensitivity, read back inside the slider's range (a damaged value, NaN or
    // out of range, reads as the default).
    float StoredSensitivity() const;
};
