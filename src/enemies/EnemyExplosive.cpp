#include "enemies/EnemyExplosive.h"

#include "enemies/EnemyController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "player/PlayerHealth.h"

using namespace platform;

RAILSHOT_COMPONENT(EnemyExplosive) {
    t.Field("explosionTemplate", &EnemyExplosive::explosionTemplate);
    t.Field("explosionRadius", &EnemyExplosive::explosionRadius);
    t.Op("Explosive", &EnemyExplosive::Explosive);
}

void EnemyExplosive::Explosive() {
    const vec3 centre = transform().Position();
    if (const TemplateAsset* fx = explosionTemplate.Get())
        GetWorld()->Instantiate(*fx, centre, quat(1, 0, 0, 0));
    // Hit colliders sit below the enemy's root and the character's body may have several:
    // each enemy and the player are looked up from the collider, and the player is hurt once.
    const EnemyController* self = GetObject()->GetComponentInParent<EnemyController>();
    std::vector<Ref<EnemyController>> enemies;
    Ref<PlayerHealth> playerHit;
    for (Collider* c : Physics::OverlapSphere(centre, explosionRadius)) {
        Object* o = c ? c->GetObject() : nullptr;
        if (!o) continue;
        // An exploding enemy is not killed by its own blast: it died of its attack already
        // (and that counts as a kill, which an explosion death would not).
        EnemyController* e = o->GetComponentInParent<EnemyController>();
        if (e && e != self) enemies.emplace_back(e);
        if (PlayerHealth* h = o->GetComponentInParent<PlayerHealth>()) playerHit = h;
    }
    for (auto& e : enemies)
        if (EnemyController* c = e.Get()) c->BombDeath();
    if (PlayerHealth* h = playerHit.Get()) h->GetDamage(kPlayerDamage);
}
