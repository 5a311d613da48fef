#pragma once
// The second boss: hops between three cover points in a fixed order; at each it throws
// dynamite, then leans out and shoots.
#include <vector>

#include "bosses/BossBehaviour.h"
#include "enemies/CoverType.h"

class Boss2 : public BossBehaviour {
public:
    int currentCoverPoint = 0;
    std::vector<CoverType> coverTypes;  // one per cover point
    platform::TemplateRef enemyAttackSound;
    platform::TemplateRef shootVFX;
    platform::Ref<platform::Object> shootVFXPos;

    void StartFight() override;
    // Animation event of the shot: 7 health.
    void Attack();

    static constexpr float kWalkSpeed = 4.f;
    static constexpr int kShotDamage = 7;
    static constexpr int kCycleLength = 3;  // the first three cover points, whatever the list

private:
    platform::Routine CoverRoutine();
};
