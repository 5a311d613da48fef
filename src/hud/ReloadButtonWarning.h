#pragma once
// Flashes the reload button while the magazine runs low: from the first low-ammunition shot
// until the next reload begins.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

class ReloadButtonWarning : public platform::Component {
public:
    // Scene data.
    platform::Color normalColor = platform::Color::White();
    platform::Color warningColor{1.f, 0.25f, 0.2f, 1.f};
    platform::Ref<platform::Image> colorChangeImage;  // the reload button's image
    // The running flash.
    platform::Tween colorTween;

    void OnEnable() override;
    void OnDisable() override;

    // BulletIsLow: normal colour, then to the warning colour and back every 0.5 s, for ever.
    void ColorEffectStart();
    // OnReload: the flash stops on the normal colour.
    void ColorEffectStop();

    static constexpr float kFlashSeconds = 0.5f;
};
