/*
 * Drives the boss through one coroutine that walks to a cover point, strikes the pose for it,
 * triggers the two attacks and moves on to the next index. The routine itself hurts nobody:
 * Attack, registered as an op, brings the effects and the damage.
 */
#include "bosses/Boss2.h"

#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"

using namespace platform;

RAILSHOT_COMPONENT(Boss2) {
    t.Base<BossBehaviour>();
    t.Field("currentCoverPoint", &Boss2::currentCoverPoint);
    t.Field("coverTypes", &Boss2::coverTypes);
    t.Field("enemyAttackSound", &Boss2::enemyAttackSound);
    t.Field("shootVFX", &Boss2::shootVFX);
    t.Field("shootVFXPos", &Boss2::shootVFXPos);
    t.Op("Attack", &Boss2::Attack);
}

void Boss2::StartFight() {
    StartRoutine(CoverRoutine());
}

Routine Boss2::CoverRoutine() {
    while (!Dead()) {
        const int i = currentCoverPoint;
        // The index is a registered field and may lie outside the list; that counts as a missing
        // point and ends the routine.
        Object* point =
            i >= 0 && i < static_cast<int>(coverPoints.size()) ? coverPoints[i].Get() : nullptr;
        if (!point) {
            Log::Warning("Boss2 '" + GetObject()->Name() + "' has no cover point " +
                         std::to_string(i));
            co_return;
        }
        co_await WalkTo(point, kWalkSpeed);
        if (Dead()) co_return;
        // A list shorter than the cover points falls back to Normal, which triggers no pose.
        const CoverType type =
            i < static_cast<int>(coverTypes.size()) ? coverTypes[i] : CoverType::Normal;
        if (type == CoverType::BendCover) Trigger("BendCover");
        if (type == CoverType::LeftCover) Trigger("LeftCover");
        if (type == CoverType::RightCover) Trigger("RightCover");
        Tweens::Rotate(transform(), point->transform().Rotation(), 0.2f);
        // At the cover: dynamite first, then the shot.
        co_await Wait(1.f);
        Trigger("Dynamite");
        co_await Wait(6.f);
        Trigger("Shoot");
        FacePlayer();
        co_await Wait(4.f);
        // Runs 0, 1, 2, 0; with only two points, index 2 ends the routine with the warning above.
        currentCoverPoint = (currentCoverPoint + 1) % kCycleLength;
    }
}

void Boss2::Attack() {
    if (Dead()) return;
    SpawnEffect(enemyAttackSound, nullptr);
    SpawnEffect(shootVFX, shootVFXPos.Get());
    DamagePlayer(kShotDamage);
}
