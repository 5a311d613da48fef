#pragma once
// The first boss: stands and throws burning bottles in a steady rhythm, faster once enraged.
// Its first throw of the level can hand over to the throw tutorial, which pauses the rhythm
// (stopThrow) and resumes it with StartFight().
#include "bosses/BossBehaviour.h"

class Boss1 : public BossBehaviour {
public:
    float firstAttackCD = 2.f;
    float attackCD = 4.f;
    float healthThreshold = 0.7f;
    bool firstThrow = false;
    bool stopThrow = false;
    bool isEnraged = false;

    void StartFight() override;
    void ThrowObject(int index) override;
    // After hits (the controller's damageEvent): enrages once below the threshold.
    void AngryMode();

    static constexpr float kEnragedAttackCD = 10.f;

private:
    platform::Routine AttackRoutine();
};
