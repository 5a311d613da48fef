#pragma once
// The fifth boss: throws twice, then orders three gunmen out of nowhere, round after round.
// The summoned men stand in no enemy group: killing them counts towards no stop area.
#include <vector>

#include "bosses/BossBehaviour.h"

class Boss5 : public BossBehaviour {
public:
    float attackCD = 3.f;
    std::vector<platform::Ref<platform::Object>> enemyPoses;  // three spawn points
    platform::TemplateRef enemyTemplate;                      // an ordinary enemy
    platform::TemplateRef enemyAttackSound;
    platform::TemplateRef shootVFX;
    platform::Ref<platform::Object> shootVFXPos;

    void StartFight() override;
    void ThrowObject(int index) override;
    // The summoned enemies at enemyPoses (none from a dead boss).
    void SpawnEnemies();

    static constexpr int kSummonedDamage = 1;

private:
    platform::Routine Cycle();
};
