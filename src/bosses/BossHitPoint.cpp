/*
 * Passes a shot's hit on one boss collider to the BossController found at creation, choosing the
 * damage by body part, then tells the HUD and the bus.
 */
#include "bosses/BossHitPoint.h"

#include "bosses/BossController.h"
#include "core/EventManager.h"
#include "enemies/EnemyHitPoint.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(BossHitPoint) {
    t.Field("hitPointType", &BossHitPoint::hitPointType);
}

void BossHitPoint::Awake() {
    bossController = GetObject()->GetComponentInParent<BossController>();
}

void BossHitPoint::Hit(float bodyDamage, float headShotDamage) {
    BossController* boss = bossController.Get();
    // Tested before the damage is applied, so the hit that kills still raises the events below.
    if (!boss || boss->isDeath) return;
    const bool head = hitPointType == HitPointType::Head;
    boss->Damage(head ? headShotDamage : bodyDamage, head);
    // The HUD's hit marker shows boss hits as it shows enemy hits.
    EnemyHitPoint::OnHitLanded.Raise(hitPointType);
    if (head) EventManager::OnHeadShot.Raise();
}
