#include "weapons/ExplosiveDynamite.h"

#include <vector>

#include "platform/physics/Physics.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "player/ComponentsByName.h"

using namespace platform;

RAILSHOT_COMPONENT(ExplosiveDynamite) {
    t.Field("explosionTemplate", &ExplosiveDynamite::explosionTemplate);
    t.Field("explosionRadius", &ExplosiveDynamite::explosionRadius);
    t.Op("Explode", &ExplosiveDynamite::Explode);
}

void ExplosionLinks::EnemyBombDeath(Object* o) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->Parent())
        if (CallOn(t->GetObject(), "EnemyController", "BombDeath")) return;
}

void ExplosionLinks::BossDamage(Object* o, float amount) {
    CallOn(o, "BossController", "Damage", Value(amount));
}

void ExplosionLinks::BarrelExplosive(Object* o) {
    CallOn(o, "Barrel", "Explosive");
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
        if (links.bombDeath) links.bombDeath(o);
        if (links.bossDamage) links.bossDamage(o, kBossDamage);
        if (links.barrelExplosive) links.barrelExplosive(o);
    }
    GetObject()->SetActive(false);
}
