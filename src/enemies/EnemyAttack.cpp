/*
 * Carries out what an enemy's attack clip triggers: it spawns short-lived flashes and sounds,
 * launches projectiles, and hands damage, blasts and the warning marker to the enemy's other
 * components. Those components are looked up once in Awake, so the events depend on it having run.
 * One template field serves both as flash and as projectile; which it is depends on the event the
 * clip fires. The throw itself is a static function that needs no enemy, just a world, a template
 * and an origin.
 */
#include "enemies/EnemyAttack.h"

#include "enemies/EnemyCombat.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyExplosive.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "weapons/Molotof.h"

using namespace platform;

RAILSHOT_COMPONENT(EnemyAttack) {
    t.Field("enemyAttackSound", &EnemyAttack::enemyAttackSound);
    t.Field("enemyShootVFX", &EnemyAttack::enemyShootVFX);
    t.Field("shootPoses", &EnemyAttack::shootPoses);
    t.Field("arcHeight", &EnemyAttack::arcHeight);
    t.Field("throwSpeed", &EnemyAttack::throwSpeed);
    t.Field("behindDistance", &EnemyAttack::behindDistance);
    t.Op("ShootVFX", &EnemyAttack::ShootVFX);
    t.Op("Attack", &EnemyAttack::Attack);
    t.Op("ThrowObject", &EnemyAttack::ThrowObject);
    t.Op("EnemyExplode", &EnemyAttack::EnemyExplode);
}

// Any of the three can stay null, for example on an enemy that does not explode, so each event
// checks the one it uses.
void EnemyAttack::Awake() {
    enemyCombat = GetObject()->GetComponentInParent<EnemyCombat>();
    enemyController = GetObject()->GetComponentInParent<EnemyController>();
    enemyExplosive = GetObject()->GetComponentInParent<EnemyExplosive>();
}

void EnemyAttack::ShootVFX(int num) {
    const TemplateAsset* vfx = enemyShootVFX.Get();
    if (!vfx) return;
    if (num < 0 || num >= static_cast<int>(shootPoses.size()) || !shootPoses[num]) {
        Log::Warning("EnemyAttack on '" + GetObject()->Name() + "' has no shoot pose " +
                     std::to_string(num));
        return;
    }
    // The pose is read once, at the moment of the shot: the flash gets its position and rotation
    // here and does not follow the muzzle afterwards.
    const Transform& pose = shootPoses[static_cast<size_t>(num)]->transform();
    if (Object* flash = GetWorld()->Instantiate(*vfx, pose.Position(), pose.Rotation())) {
        // The pose is not passed as a parent, so its world scale has to be copied by hand.
        flash->transform().SetLocalScale(pose.LossyScale());
        Destroy(flash, kEffectLifetime);
    }
}

void EnemyAttack::Attack() {
    if (const TemplateAsset* sound = enemyAttackSound.Get())
        if (Object* s = GetWorld()->Instantiate(*sound, transform().Position(), quat(1, 0, 0, 0)))
            Destroy(s, kEffectLifetime);
    if (EnemyCombat* c = enemyCombat.Get()) c->DamageToPlayer();
    if (EnemyController* c = enemyController.Get()) c->CloseNotify();
}

void EnemyAttack::ThrowObject() {
    // The warning was for this throw; it goes whether or not there is something to throw.
    if (EnemyController* c = enemyController.Get()) c->CloseNotify();
    const TemplateAsset* projectile = enemyShootVFX.Get();
    if (!projectile) return;
    if (shootPoses.empty() || !shootPoses[0]) {
        Log::Warning("EnemyAttack on '" + GetObject()->Name() + "' has no throw origin");
        return;
    }
    ThrowAlongArc(*GetWorld(), *projectile, shootPoses[0]->transform(), arcHeight, throwSpeed,
                  behindDistance);
}

// The player and the target are checked before anything is spawned, so a throw without a target
// leaves no object behind.
Object* EnemyAttack::ThrowAlongArc(World& world, const TemplateAsset& projectile,
                                   const Transform& origin, float arcHeight, float throwSpeed,
                                   float behindDistance) {
    PlayerController* pc = PlayerController::instance.Get();
    if (!pc) return nullptr;  // nobody to throw at
    Object* target = pc->ThrowObjectRef.Get();
    if (!target) {
        Log::Warning("EnemyAttack: the player has no ThrowObjectRef to throw at");
        return nullptr;
    }
    Object* flying = world.Instantiate(projectile, origin.Position(), origin.Rotation());
    if (!flying) return nullptr;
    const vec3 start = origin.Position();
    const Transform& ref = target->transform();
    // With the target at (0, 1, 11), facing +z, and a behindDistance of 1, the bottle lands at (0,
    // 1, 10).
    const vec3 end = ref.Position() - ref.Forward() * behindDistance;
    // From start (0, 1, 0) to end (0, 1, 10) with arcHeight 5, the midpoint (0, 1, 5) is raised to
    // (0, 6, 5).
    const vec3 middle = (start + end) * 0.5f + math::kUp * arcHeight;

    // The Molotof may sit on the projectile's root or on a child; the root is tried first.
    Molotof* molotof = flying->GetComponent<Molotof>();
    if (!molotof) {
        auto found = flying->GetComponentsInChildren<Molotof>();
        if (!found.empty()) molotof = found.front();
    }
    if (molotof) molotof->AssignFlightTween(flying);
    // The flight outlasts this call, so the callback holds references instead of raw pointers:
    // they read as null if the bottle is destroyed on the way.
    Ref<Molotof> bottle = molotof;
    Ref<Object> thrown = flying;
    PathOptions path;
    path.type = PathType::CatmullRom;
    path.subdivisions = kArcSubdivisions;
    // Speed-based, so throwSpeed is not a duration: an arc 20 units long at speed 10 takes 2
    // seconds.
    Tweens::Path(flying->transform(), {middle, end}, throwSpeed, path)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnComplete([bottle, thrown] {
            if (Molotof* m = bottle.Get())
                m->OnComplete();
            else if (Object* o = thrown.Get())
                Destroy(o);  // nothing to burst: it is simply gone
        });
    return flying;
}

void EnemyAttack::EnemyExplode() {
    if (EnemyExplosive* e = enemyExplosive.Get()) e->Explosive();
}
