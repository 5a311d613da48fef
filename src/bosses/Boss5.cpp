/*
 * Loops through two throws and a summons, and turns freshly instantiated enemies into weak gunmen
 * who already know of the player. Cycle only keeps the time; it does not end with the boss's
 * death, so SpawnEnemies and ThrowObject each check Dead() themselves.
 */
#include "bosses/Boss5.h"

#include "enemies/EnemyCombat.h"
#include "enemies/EnemyDetecting.h"
#include "enemies/EnemyStats.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

using namespace platform;

RAILSHOT_COMPONENT(Boss5) {
    t.Base<BossBehaviour>();
    t.Field("attackCD", &Boss5::attackCD);
    t.Field("enemyPoses", &Boss5::enemyPoses);
    t.Field("enemyTemplate", &Boss5::enemyTemplate);
    t.Field("enemyAttackSound", &Boss5::enemyAttackSound);
    t.Field("shootVFX", &Boss5::shootVFX);
    t.Field("shootVFXPos", &Boss5::shootVFXPos);
    t.Op("SpawnEnemies", &Boss5::SpawnEnemies);
}

void Boss5::StartFight() {
    Trigger("Aim");
    StartRoutine(Cycle());
}

Routine Boss5::Cycle() {
    // One round takes 9 s plus twice attackCD: 15 s with the default of 3.
    while (true) {
        co_await Wait(2.f);
        Trigger("Attack");
        co_await Wait(attackCD);
        Trigger("Attack");
        co_await Wait(attackCD);
        Trigger("Order");
        co_await Wait(1.f);
        SpawnEnemies();
        co_await Wait(6.f);
    }
}

void Boss5::SpawnEnemies() {
    const TemplateAsset* enemy = enemyTemplate.Get();
    World* world = GetWorld();
    if (Dead() || !enemy || !world) return;
    for (const Ref<Object>& pose : enemyPoses) {
        // An empty pose costs only its own man; the others still appear.
        if (!pose) continue;
        // No parent: the man belongs to no group.
        Object* man =
            world->Instantiate(*enemy, pose->transform().Position(), pose->transform().Rotation());
        if (!man) continue;
        if (auto* stats = man->GetComponent<EnemyStats>()) {
            stats->yoktanVarEt = true;
            stats->damage = kSummonedDamage;
            stats->canCover = false;
        }
        if (auto* detecting = man->GetComponent<EnemyDetecting>()) detecting->DetectPlayer();
        if (auto* combat = man->GetComponent<EnemyCombat>()) combat->LookAtPlayer();
    }
}

void Boss5::ThrowObject(int index) {
    // Checked here although the base checks too: the base would hold back only the projectile, and
    // a dead boss would still play the shot's sound and flash.
    if (Dead()) return;
    BossBehaviour::ThrowObject(index);
    SpawnEffect(enemyAttackSound, shootVFXPos.Get());
    SpawnEffect(shootVFX, shootVFXPos.Get());
}
