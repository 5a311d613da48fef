#pragma once
// A collider of an enemy that takes the player's hits: the head takes the head-shot damage
// (and counts as a head shot), any other part the body damage.
#include "enemies/HitPointType.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

class EnemyController;

class EnemyHitPoint : public platform::Component {
public:
    HitPointType hitPointType = HitPointType::Body;
    // The nearest EnemyController on this object or above it, found at creation.
    platform::Ref<EnemyController> enemyController;
    // Played on every hit that lands on the living enemy (optional): a dull thud for the
    // body, a bright crack for the head.
    platform::Ref<platform::AudioSource> hitSound;

    void Awake() override;
    // Every hit that lands on a living enemy, with the part it struck (the HUD's hit marker).
    static inline platform::Notification<HitPointType> OnHitLanded;

    // The shooting code passes the gun's body and head damage (1000 and 1000 for the sniper).
    // Nothing happens to a dead enemy (not even the sound); a head hit on a living one raises
    // OnHeadShot, after the kill when it kills. Virtual so that the shooting's tests can stand in
    // for an enemy.
    virtual void Hit(float bodyDamage, float headShotDamage);
};
