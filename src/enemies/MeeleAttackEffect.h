#pragma once
// The screen flash of a melee hit (on the in-level HUD): the full-screen image flashes in over
// 0.1 s and fades over 0.5 s, whether or not the hit cost health.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

class MeeleAttackEffect : public platform::Component {
public:
    platform::Ref<platform::Image> damageEffect;

    void OnEnable() override;
    void OnDisable() override;

    // On OnPlayerGetMeeleDamage.
    void DamageEffect();

    static constexpr float kFlashIn = 0.1f;
    static constexpr float kFadeOut = 0.5f;
};
