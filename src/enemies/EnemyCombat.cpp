#include "enemies/EnemyCombat.h"

#include "enemies/EnemyAnimator.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyStats.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"

using namespace platform;

RAILSHOT_COMPONENT(EnemyCombat) {
    t.Op("StopCombat", &EnemyCombat::StopCombat);
}

void EnemyCombat::Awake() {
    enemyController = GetComponent<EnemyController>();
    enemyAnimator = GetComponent<EnemyAnimator>();
    enemyStats = GetComponent<EnemyStats>();
    // The first attack may come as soon as the first wait is over.
    lastAttackTime = enemyStats ? -enemyStats->fireCoolDown : 0.f;
}

void EnemyCombat::StartCombat(Object* target) {
    player = target;
    isAttacking = true;
}

void EnemyCombat::StopCombat() {
    isAttacking = false;
    Tweens::Kill(GetObject(), false, TweenProperty::Position | TweenProperty::Rotation);
}
