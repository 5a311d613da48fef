#pragma once
// The third boss: runs between random cover points, ducks, rises to shoot and moves on. The
// sniper button is offered only once its fight starts.
#include "bosses/BossBehaviour.h"

class Boss3 : public BossBehaviour {
public:
    float fireCooldown = 2.f;
    platform::Ref<platform::Object> currentCoverPoint;
    platform::TemplateRef enemyAttackSound;

    void Awake() override;
    void Start() override;
    void StartFight() override;
    // Animation event of the shot: 20 health.
    void Attack();

    static constexpr float kWalkSpeed = 5.f;
    static constexpr int kShotDamage = 20;

private:
    platform::Routine CoverRoutine();
};
