/*
 * Runs the boss on two separate tracks: AttackRoutine sets an attack trigger at timed intervals,
 * and ShootBalloon counts down to a fall that ends the fight whatever health is left. AngryMode
 * only changes isEnraged and attackCD; the running loop reads both afresh each round, so it needs
 * no restart.
 */
#include "bosses/Boss4.h"

#include "bosses/BossController.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(Boss4) {
    t.Base<BossBehaviour>();
    t.Field("firstAttackCD", &Boss4::firstAttackCD);
    t.Field("attackCD", &Boss4::attackCD);
    t.Field("healthThreshold", &Boss4::healthThreshold);
    t.Field("baloon", &Boss4::baloon);
    t.Field("balloonAnimator", &Boss4::balloonAnimator);
    t.Field("isEnraged", &Boss4::isEnraged);
    t.Field("colorAnims", &Boss4::colorAnims);
    t.Op("AngryMode", &Boss4::AngryMode);
    t.Op("ShootBalloon", &Boss4::ShootBalloon);
    t.Op("ColorChange", &Boss4::ColorChange);
}

void Boss4::StartFight() {
    StartRoutine(AttackRoutine());
}

Routine Boss4::AttackRoutine() {
    co_await Wait(firstAttackCD);
    Trigger("Attack");
    while (!Dead()) {
        co_await Wait(attackCD);
        Trigger(isEnraged ? "AngryAttack" : "Attack");
    }
}

void Boss4::AngryMode() {
    BossController* boss = bossController.Get();
    // With a maxHealth of 100 and the default 0.7, 80 health does nothing and 60 enrages.
    if (isEnraged || !boss || boss->Health > boss->maxHealth * healthThreshold) return;
    isEnraged = true;
    attackCD = kEnragedAttackCD;
}

void Boss4::ShootBalloon() {
    baloon -= 1;
    // From the default 9, hits leaving 8 to 4 set "Damage"; from 3 down it is "DamageHard".
    if (baloon > kHardAtOrBelow) {
        Trigger("Damage");
        return;
    }
    Trigger("DamageHard");
    if (baloon > 0) return;
    // The last balloon: the boss falls in its own way (no "Death" trigger).
    if (BossController* boss = bossController.Get()) boss->DeathEvent(true);
    if (Animator* balloons = balloonAnimator.Get()) balloons->SetTrigger("Fall");
    Trigger("Fall");
}

void Boss4::ColorChange() {
    if (ColorAnim* flash = colorAnims.Get()) flash->ColorEffect();
}
