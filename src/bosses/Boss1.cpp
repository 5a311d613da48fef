/*
 * Runs the throwing as a coroutine of animation triggers and lets the first throw interrupt it for
 * a lesson. ThrowObject sets stopThrow, and AttackRoutine ends when it finds it set right after a
 * trigger. Clearing the flag does not revive an ended routine; that takes another StartFight.
 */
#include "bosses/Boss1.h"

#include "bosses/BossController.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "tutorial/SpawnObjectHitTutorial.h"
#include "tutorial/ThrowObjTutorial.h"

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
    t.Op("ResumeThrow", &Boss1::ResumeThrow);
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
    Object* thrown = Throw(index);
    if (firstThrow) return;
    // Set before the lesson is looked for, so a first throw that finds none still uses up the only
    // chance.
    firstThrow = true;
    // Without a lesson waiting in the level the rhythm goes on: only the lesson's end would
    // ever start it again.
    ThrowObjTutorial* lesson = GetWorld()->FindObjectOfType<ThrowObjTutorial>();
    if (!thrown || !lesson || lesson->Taught()) return;
    auto* hold = thrown->GetComponent<SpawnObjectHitTutorial>();
    if (!hold) hold = thrown->AddComponent<SpawnObjectHitTutorial>();
    stopThrow = true;
    hold->StarTutorial();
}

void Boss1::AngryMode() {
    BossController* boss = bossController.Get();
    // Enrages at most once: with maxHealth 100 and a threshold of 0.7, at about 70 health or less.
    if (isEnraged || !boss || boss->Health > boss->maxHealth * healthThreshold) return;
    isEnraged = true;
    attackCD = kEnragedAttackCD;
    SetBool("Angry", true);
}
