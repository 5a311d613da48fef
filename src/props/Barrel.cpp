#include "props/Barrel.h"

#include <vector>

#include "enemies/EnemyController.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

using namespace platform;

RAILSHOT_COMPONENT(Barrel) {
    t.Field("explosionTemplate", &Barrel::explosionTemplate);
    t.Field("explosionRadius", &Barrel::explosionRadius);
    t.Op("Explosive", &Barrel::Explosive);
}

void Barrel::Explosive() {
    const vec3 at = transform().Position();
    World* world = GetWorld();
    if (world && explosionTemplate)
        world->Instantiate(*explosionTemplate.Get(), at, quat(1, 0, 0, 0));
    // Collected first: the deaths change the colliders around.
    std::vector<Ref<EnemyController>> enemies;
    for (Collider* c : Physics::OverlapSphere(at, explosionRadius)) {
        // An enemy's colliders sit on its body parts: the controller is on the enemy's root.
        if (auto* enemy = c->GetObject()->GetComponentInParent<EnemyController>())
            enemies.emplace_back(enemy);
    }
    for (const Ref<EnemyController>& e : enemies)
        if (EnemyController* enemy = e.Get()) enemy->BombDeath();
    Destroy(GetObject());
}
