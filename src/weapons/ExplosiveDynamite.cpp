#include "weapons/ExplosiveDynamite.h"

#include <vector>

#include "enemies/EnemyController.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "props/Barrel.h"

using namespace platform;

RAILSHOT_COMPONENT(ExplosiveDynamite) {
    t.Field("explosionTemplate", &ExplosiveDynamite::explosionTemplate);
    t.Field("explosionRadius", &ExplosiveDynamite::explosionRadius);
    t.Op("Explode", &ExplosiveDynamite::Explode);
}

namespace {
bool IsPlayer(const Object* o) {
    return o && o->CompareTag("Player");
}
}  // namespace

void ExplosiveDynamite::OnCollisionEnter(const Collision& collision) {
    // The player's own body (or any collider of it) never sets the stick off.
    if (IsPlayer(collision.object())) return;
    if (Collider* c = collision.collider.Get(); c && IsPlayer(c->GetObject())) return;
    Explode();
}

void ExplosiveDynamite::Explode() {
    // Two contacts in one step reach this twice; the stick goes off once.
    if (exploded_) return;
    exploded_ = true;
    const vec3 at = transform().Position();
    if (World* w = GetWorld(); w && explosionTemplate)
        w->Instantiate(*explosionTemplate.Get(), at, quat(1, 0, 0, 0));

    // Collected first: what goes off in turn may change the colliders around.
    std::vector<Ref<Collider>> inside;
    for (Collider* c : Physics::OverlapSphere(at, explosionRadius)) inside.emplace_back(c);
    for (const Ref<Collider>& ref : inside) {
        Collider* c = ref.Get();
        if (!c) continue;
        Object* o = c->GetObject();
        // The enemy the collider belongs to (its object or an ancestor carries the controller)
        // dies once, however many of its colliders are inside.
        if (auto* enemy = o->GetComponentInParent<EnemyController>()) enemy->BombDeath();
        // Not yet: a boss takes kBossDamage per collider inside (BossController.Damage) once
        // bosses are built.
        if (auto* barrel = o->GetComponentInParent<Barrel>()) barrel->Explosive();
    }
    GetObject()->SetActive(false);
}
