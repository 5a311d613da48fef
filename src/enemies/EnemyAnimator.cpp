/*
 * Passes bool and trigger writes on to the referenced animator and offers the enemy's actions as
 * operations. Both setters fetch the reference on each call and do nothing when it is null.
 */
#include "enemies/EnemyAnimator.h"

#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(EnemyAnimator) {
    t.Field("animator", &EnemyAnimator::animator);
    t.Op("StartWalk", &EnemyAnimator::StartWalk);
    t.Op("StopWalk", &EnemyAnimator::StopWalk);
    t.Op("StartRun", &EnemyAnimator::StartRun);
    t.Op("StopRun", &EnemyAnimator::StopRun);
    t.Op("Death", &EnemyAnimator::Death);
    t.Op("HeadShot", &EnemyAnimator::HeadShot);
    t.Op("RightCover", &EnemyAnimator::RightCover);
    t.Op("LeftCover", &EnemyAnimator::LeftCover);
    t.Op("BendCover", &EnemyAnimator::BendCover);
    t.Op("Aim", &EnemyAnimator::Aim);
    t.Op("Attack", &EnemyAnimator::Attack);
}

// A name newly used here belongs in kBools too, since the content checks read that list and not
// the calls.
void EnemyAnimator::SetBool(const char* name, bool value) {
    if (Animator* a = animator.Get()) a->SetBool(name, value);
}

void EnemyAnimator::SetTrigger(const char* name) {
    if (Animator* a = animator.Get()) a->SetTrigger(name);
}
