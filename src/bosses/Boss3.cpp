/*
 * Sends the boss from one randomly picked cover point to the next, with animation triggers for
 * hiding, shooting and getting up. The UI's sniper button is closed in Start and opened by
 * StartFight. Damage comes from Attack, not from the routine.
 */
#include "bosses/Boss3.h"

#include "hud/UIManager.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(Boss3) {
    t.Base<BossBehaviour>();
    t.Field("fireCooldown", &Boss3::fireCooldown);
    t.Field("currentCoverPoint", &Boss3::currentCoverPoint);
    t.Field("enemyAttackSound", &Boss3::enemyAttackSound);
    t.Op("Attack", &Boss3::Attack);
}

void Boss3::Awake() {
    BossBehaviour::Awake();
    UseOwnAnimator();
}

void Boss3::Start() {
    if (UIManager* ui = UIManager::instance.Get()) ui->SniperButtonClose();
}

void Boss3::StartFight() {
    currentCoverPoint = RandomCoverPoint(currentCoverPoint.Get());
    if (UIManager* ui = UIManager::instance.Get()) ui->SniperButtonOpen();
    StartRoutine(CoverRoutine());
}

// Besides the walk, a round lasts 4.25 seconds plus fireCooldown: 0.25 + 1 before the cooldown, 1
// + 2 after it.
Routine Boss3::CoverRoutine() {
    while (true) {
        co_await WalkTo(currentCoverPoint.Get(), kWalkSpeed);
        co_await Wait(0.25f);
        Trigger("Cover");
        co_await Wait(1.f);
        co_await Wait(fireCooldown);
        Trigger("Shoot");
        co_await Wait(1.f);
        Trigger("GetUp");
        co_await Wait(2.f);
        currentCoverPoint = RandomCoverPoint(currentCoverPoint.Get());
    }
}

void Boss3::Attack() {
    if (Dead()) return;
    SpawnEffect(enemyAttackSound, nullptr);
    DamagePlayer(kShotDamage);
}
