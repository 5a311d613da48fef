#pragma once
// The first boss: stands and throws burning bottles in a steady rhythm, faster once enraged.
// Its first throw of the level hands over to the throw lesson when the level has one not yet
// taught: the bottle halts in the air, the rhythm pauses (stopThrow) until the lesson lets the
// bottle fly on (ResumeThrow), and the lesson's end starts the rhythm again (StartFight).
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
    // The lesson's bottle flies on: throws may come again.
    void ResumeThrow() { stopThrow = false; }
    // After hits (the controller's damageEvent): enrages once below the threshold.
    void AngryMode();

    static constexpr float kEnragedAttackCD = 10.f;

private:
    platform::Routine AttackRoutine();
};
