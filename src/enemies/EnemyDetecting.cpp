/*
 * Passes the first detection of the player on to the controller on the same object.
 */
#include "enemies/EnemyDetecting.h"

#include "enemies/EnemyController.h"
#include "enemies/EnemyStats.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

using namespace platform;

RAILSHOT_COMPONENT(EnemyDetecting) {
    t.Field("player", &EnemyDetecting::player);
    t.Field("enemyStats", &EnemyDetecting::enemyStats);
    t.Op("DetectPlayer", &EnemyDetecting::DetectPlayer);
}

void EnemyDetecting::Awake() {
    if (!player) player = GetWorld()->FindWithTag("Player");
    if (!enemyStats) enemyStats = GetComponent<EnemyStats>();
}

void EnemyDetecting::DetectPlayer() {
    if (isDetecting) return;
    // Set before the call, so that a DetectPlayer reached from within PlayerDetected returns at
    // once instead of starting the fight a second time.
    isDetecting = true;
    if (EnemyController* c = GetComponent<EnemyController>()) c->PlayerDetected(player.Get());
}
