/*
 * Registers the fields of EnemyStats for scene data; other components read the values directly
 * from the component.
 */
#include "enemies/EnemyStats.h"

#include "platform/scene/Registry.h"

// A field added to the class needs a line here before scene data can set it.
RAILSHOT_COMPONENT(EnemyStats) {
    t.Field("enemyName", &EnemyStats::enemyName);
    t.Field("enemyType", &EnemyStats::enemyType);
    t.Field("yoktanVarEt", &EnemyStats::yoktanVarEt);
    t.Field("yoktanVarEtDelay", &EnemyStats::yoktanVarEtDelay);
    t.Field("delayForFirstShoot", &EnemyStats::delayForFirstShoot);
    t.Field("stayInPlace", &EnemyStats::stayInPlace);
    // EnemyController copies this in its Start, so a later change does not reach the health of an
    // enemy already running.
    t.Field("health", &EnemyStats::health);
    t.Field("fireCoolDown", &EnemyStats::fireCoolDown);
    t.Field("damage", &EnemyStats::damage);
    t.Field("attackRange", &EnemyStats::attackRange);
    t.Field("rotationFreeze", &EnemyStats::rotationFreeze);
    t.Field("canCover", &EnemyStats::canCover);
    t.Field("coverType", &EnemyStats::coverType);
    t.Field("coverPose", &EnemyStats::coverPose);
    t.Field("canPatrol", &EnemyStats::canPatrol);
    t.Field("speed", &EnemyStats::speed);
    t.Field("waitTimeAtPoint", &EnemyStats::waitTimeAtPoint);
    t.Field("rotationDuration", &EnemyStats::rotationDuration);
}
