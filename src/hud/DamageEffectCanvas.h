#pragma once
// The red flash over the whole screen when the player is hurt.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

class DamageEffectCanvas : public platform::Component {
public:
    // Scene data: the full-screen image (its colour is the flash colour; alpha 0 at rest).
    platform::Ref<platform::Image> damageEffect;

    void OnEnable() override;
    void OnDisable() override;

    // OnPlayerGetDamage: alpha up to 112/255 in 0.1 s, then back to 0 in 0.5 s. A new hit
    // starts the flash again from where the last one stands.
    void DamageEffect();

    static constexpr float kFlashAlpha = 112.f / 255.f;
    static constexpr float kRiseSeconds = 0.1f;
    static constexpr float kFadeSeconds = 0.5f;
};
