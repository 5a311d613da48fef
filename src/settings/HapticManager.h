#pragma once
// A short vibration on every shot and every menu button press, through the device's haptics
// receiver (the settings switch it on and off).
#include "platform/outside/Haptics.h"
#include "platform/scene/Component.h"

class HapticManager : public platform::Component {
public:
    platform::HapticClip shootHaptic{"shoot", 0.6f, 0.04f};
    platform::HapticClip buttonHaptic{"button", 0.3f, 0.02f};

    void OnEnable() override;
    void OnDisable() override;

    void Shoot();
    void ButtonClick();
};
