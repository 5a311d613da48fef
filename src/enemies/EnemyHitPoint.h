#pragma once
// On each hit collider of an enemy: what the player's shots call. The shooting code finds it on
// the collider its ray (or projectile) hit and calls Hit with the current gun's body and head
// damage; the hit point takes the one its type says.
//
// This is the hook point the shooting builds on; the enemy's health, hit reaction and death
// come with the enemy controller. Hit is virtual so that a stand-in can take the enemy's place.
#include "enemies/HitPointType.h"
#include "platform/scene/Component.h"

class EnemyHitPoint : public platform::Component {
public:
    HitPointType hitPointType = HitPointType::Body;

    virtual void Hit(float bodyDamage, float headShotDamage) {}
};
