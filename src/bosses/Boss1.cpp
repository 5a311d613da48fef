#include "bosses/Boss1.h"

#include "bosses/BossController.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(Boss1) {
    t.Base<BossBehaviour>();
    t.Field("firstAttackCD", &Boss1::firstAttackCD);
    t.Field("attackCD", &Boss1::attackCD);
    t.Field("healthThreshold", &Boss1::healthThreshold);
    t.Field("firstThrow", &Boss1::firstThrow);
    t.Field("stopThrow", &Boss1::stopThrow);
    t.Field("isEnraged", &Boss1::isEnraged);
    t.Op("AngryMode", &Boss1::AngryMode);
}

void Boss1::StartFight() {
    StartRoutine(AttackRoutine());
}

Routine Boss1::AttackRoutine() {
    Trigger("Aim");
    co_await Wait(firstAttackCD);
    if (!stopThrow) Trigger("Attack");
    if (Dead() || stopThrow) co_return;
    co_await Wait(attackCD);
    while (true) {
        Trigger("Attack");
        if (Dead() || stopThrow) co_return;
        co_await Wait(attackCD);
    }
}

void Boss1::ThrowObject(int index) {
    if (stopThrow) return;
    BossBehaviour::ThrowObject(index);
    if (firstThrow) return;
    firstThrow = true;
    // Not yet: the throw tutorial (the projectile's SpawnObjectHitTutorial) starts here and
    // sets stopThrow until it resumes the fight. Without it the rhythm goes on, since nothing
    // else would ever call StartFight() again.
}

void Boss1::AngryMode() {
    BossController* boss = bossController.Get();
    if (isEnraged || !boss || boss->Health > boss->maxHealth * healthThreshold) return;
    isEnraged = true;
    attackCD = kEnragedAttackCD;
    SetBool("Angry", true);
}
