#pragma once
// The attack clip's side of a fight, on the object whose animation events fire: the landing
// of a blow or a shot (damage through the enemy's EnemyCombat), the muzzle flash, the thrown
// bottle's flight and the exploding enemy's blast.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Ref.h"

class EnemyCombat;
class EnemyController;
class EnemyExplosive;

class EnemyAttack : public platform::Component {
public:
    platform::TemplateRef enemyAttackSound;  // one-shot sound of a landed attack (optional)
    platform::TemplateRef enemyShootVFX;     // muzzle flash, or a thrower's projectile
    std::vector<platform::Ref<platform::Object>> shootPoses;  // muzzles; 0 is the throw origin
    float arcHeight = 5.f;       // how much higher than the straight line the arc's middle is
    float throwSpeed = 1.f;      // units per second along the arc
    float behindDistance = 1.f;  // the projectile lands this far behind the throw target

    // Found on this object or its nearest ancestors at creation.
    platform::Ref<EnemyCombat> enemyCombat;
    platform::Ref<EnemyController> enemyController;
    platform::Ref<EnemyExplosive> enemyExplosive;

    void Awake() override;

    // Animation events.
    // A muzzle flash at shootPoses[num] (position, orientation and scale).
    void ShootVFX(int num);
    // The attack lands: its sound, the player's damage, and the warning marker goes.
    void Attack();
    // The projectile leaves shootPoses[0] on an arc to just behind the player and bursts
    // where it lands; the warning marker goes.
    void ThrowObject();
    // The exploding enemy's blast.
    void EnemyExplode();

    // The thrower's arc, shared with the bosses: `projectile` leaves `origin` through the
    // midpoint raised by `arcHeight` to `behindDistance` behind the player's throw target, at
    // `throwSpeed` units per second, and its Molotof bursts where it lands. The flying object,
    // or null when there is nobody to throw at.
    static platform::Object* ThrowAlongArc(platform::World& world,
                                           const platform::TemplateAsset& projectile,
                                           const platform::Transform& origin, float arcHeight,
                                           float throwSpeed, float behindDistance);

    static constexpr float kEffectLifetime = 2.f;  // sounds and flashes remove themselves
    static constexpr int kArcSubdivisions = 10;
};
