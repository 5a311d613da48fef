/*
 * Runs the fight as two loops, one after the other, with NoArmor as the switch between them. Each
 * loop only sets attack triggers; Attack and EartQuakeAttack both lead to CoverBlast, the one
 * place that decides what the player suffers. ArmorBreak, called by the plates, ends the first
 * loop and starts the second.
 */
#include "bosses/Boss8.h"

#include "level/CrackControll.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"
#include "player/BreakableCover.h"
#include "player/PlayerController.h"

using namespace platform;

RAILSHOT_COMPONENT(Boss8) {
    t.Base<BossBehaviour>();
    t.Field("fireCooldown", &Boss8::fireCooldown);
    t.Field("crackControll", &Boss8::crackControll);
    t.Field("goPose", &Boss8::goPose);
    t.Field("enemyAttackSound", &Boss8::enemyAttackSound);
    t.Field("source", &Boss8::source);
    t.Field("NoArmor", &Boss8::NoArmor);
    t.Field("armorCount", &Boss8::armorCount);
    t.Op("Attack", &Boss8::Attack);
    t.Op("EartQuakeAttack", &Boss8::EartQuakeAttack);
    t.Op("ArmorBreak", &Boss8::ArmorBreak);
}

void Boss8::Awake() {
    BossBehaviour::Awake();
    UseOwnAnimator();
}

void Boss8::StartFight() {
    // Plates broken before the fight have already started WalkAndQuake; the armoured loop must not
    // run beside it.
    if (NoArmor) return;
    StartRoutine(ArmouredRoutine());
}

Routine Boss8::ArmouredRoutine() {
    while (!NoArmor) {
        co_await Wait(fireCooldown);
        if (NoArmor) co_return;  // the last plate broke during the wait
        Trigger("Attack");
    }
}

void Boss8::ArmorBreak() {
    armorCount += 1;
    // Equality makes the second phase start once: calls 1 and 2 return, 3 starts it, and a fourth
    // would return again.
    if (armorCount != kArmorPieces) return;
    NoArmor = true;
    StartRoutine(WalkAndQuake());
}

Routine Boss8::WalkAndQuake() {
    SetBool("Walk", true);
    if (Object* goal = goPose.Get())
        Tweens::Move(transform(), goal->transform().Position(), kWalkSeconds).SetEase(Ease::Linear);
    // The same length as the tween, so "Walk" goes off as the boss arrives.
    co_await Wait(kWalkSeconds);
    SetBool("Walk", false);
    while (true) {
        co_await Wait(fireCooldown);
        Trigger("Attack2");
    }
}

void Boss8::Attack() {
    if (AudioSource* s = enemyAttackSound.Get()) s->Play();
    CoverBlast();
}

void Boss8::EartQuakeAttack() {
    if (CrackControll* crack = crackControll.Get()) crack->Open(kCrackRange, false);
    if (AudioSource* s = source.Get()) s->Play();
    StartRoutine(BlastLater());
}

Routine Boss8::BlastLater() {
    co_await Wait(kQuakeBlastDelay);
    CoverBlast();
}

void Boss8::CoverBlast() {
    // Asked when the blast lands, so a boss killed during the quake's delay hurts nobody.
    if (Dead()) return;
    PlayerController* pc = PlayerController::instance.Get();
    if (!pc) return;
    // Only a stop with a breakable cover feels the blast.
    auto* cover = dynamic_cast<BreakableCover*>(pc->breakableCover.Get());
    // The cast is null both for an empty reference and for another type of cover.
    if (!cover) return;
    if (pc->inCover)
        cover->Break();
    else
        DamagePlayer(kBlastDamage);
}
