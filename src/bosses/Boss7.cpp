/*
 * Alternates walking to a cover point with one shot from it until the boss dies; the clip's events
 * deliver the damage and the footsteps.
 */
#include "bosses/Boss7.h"

#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(Boss7) {
    t.Base<BossBehaviour>();
    t.Field("fireCooldown", &Boss7::fireCooldown);
    t.Field("currentCoverPoint", &Boss7::currentCoverPoint);
    t.Field("walkSound", &Boss7::walkSound);
    t.Op("Attack", &Boss7::Attack);
    t.Op("WalkSound", &Boss7::WalkSound);
}

void Boss7::Awake() {
    BossBehaviour::Awake();
    UseOwnAnimator();
}

void Boss7::StartFight() {
    // Drawn before the routine starts, because CoverRoutine walks first and picks the following
    // point only after its shot.
    currentCoverPoint = RandomCoverPoint(currentCoverPoint.Get());
    StartRoutine(CoverRoutine());
}

Routine Boss7::CoverRoutine() {
    while (!Dead()) {
        co_await WalkTo(currentCoverPoint.Get(), kWalkSpeed);
        if (Dead()) co_return;
        co_await Wait(fireCooldown);
        Trigger("Shoot");
        co_await Wait(2.f);
        currentCoverPoint = RandomCoverPoint(currentCoverPoint.Get());
    }
}

void Boss7::Attack() {
    DamagePlayer(kShotDamage);
}

void Boss7::WalkSound(int i) {
    // An index outside walkSound, or an empty entry, is silent.
    if (i >= 0 && i < static_cast<int>(walkSound.size()))
        if (AudioSource* s = walkSound[static_cast<size_t>(i)].Get()) s->Play();
}
