/*
 * Turns a shot on one collider into damage on the enemy above it, choosing the amount by the part
 * struck, and then tells the listeners.
 */
#include "enemies/EnemyHitPoint.h"

#include "core/EventManager.h"
#include "enemies/EnemyController.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(EnemyHitPoint) {
    t.Field("hitPointType", &EnemyHitPoint::hitPointType);
    t.Field("hitSound", &EnemyHitPoint::hitSound);
}

void EnemyHitPoint::Awake() {
    enemyController = GetObject()->GetComponentInParent<EnemyController>();
}

void EnemyHitPoint::Hit(float bodyDamage, float headShotDamage) {
    EnemyController* enemy = enemyController.Get();
    if (!enemy || enemy->isDeath) return;
    // Restarted rather than layered: the five pellets of one blast are one sound.
    if (AudioSource* sound = hitSound.Get()) sound->Play();
    if (hitPointType == HitPointType::Body) {
        // Damage comes before the notification, so on a killing hit listeners already find isDeath
        // set.
        enemy->Damage(bodyDamage, false);
        OnHitLanded.Raise(hitPointType);
        return;
    }
    enemy->Damage(headShotDamage, true);
    OnHitLanded.Raise(hitPointType);
    EventManager::OnHeadShot.Raise();
}
