#pragma once
// A collider of a boss that takes the player's hits, like an enemy's hit point: the head
// takes the head-shot damage and counts as a head shot, any other part the body damage.
#include "enemies/HitPointType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class BossController;

class BossHitPoint : public platform::Component {
public:
    HitPointType hitPointType = HitPointType::Body;
    // The nearest BossController on this object or above it, found at creation.
    platform::Ref<BossController> bossController;

    void Awake() override;
    // Called by the shot's ray, the projectiles and the sniper. Nothing once the boss is dead
    // (no head-shot event either).
    void Hit(float bodyDamage, float headShotDamage);
};
