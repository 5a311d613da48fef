#pragma once
// The fourth boss: hangs from a bunch of balloons and throws from the air. Every balloon shot
// down jolts it; with the last one it falls, whatever its health.
#include "bosses/BossBehaviour.h"
#include "platform/anim/Animator.h"
#include "weapons/ColorAnim.h"

class Boss4 : public BossBehaviour {
public:
    float firstAttackCD = 2.f;
    float attackCD = 4.f;
    float healthThreshold = 0.7f;
    int baloon = 9;
    platform::Ref<platform::Animator> balloonAnimator;
    bool isEnraged = false;
    platform::Ref<ColorAnim> colorAnims;

    void StartFight() override;
    // After hits (the controller's damageEvent): enrages once below the threshold.
    void AngryMode();
    // One balloon shot down (its shoot reaction calls this).
    void ShootBalloon();
    void ColorChange();

    static constexpr float kEnragedAttackCD = 5.f;
    static constexpr int kHardAtOrBelow = 3;

private:
    platform::Routine AttackRoutine();
};
