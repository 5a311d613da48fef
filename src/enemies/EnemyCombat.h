#pragma once
// The fight of a detected enemy: it runs to cover or walks up to the player and attacks in
// the style of its type until it dies. This holds what the controller and the patrol rely
// on; approaching, cover and the attack loops build on it.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class EnemyAnimator;
class EnemyController;
class EnemyStats;

class EnemyCombat : public platform::Component {
public:
    platform::Ref<platform::Object> player;  // the player's character, set by StartCombat
    platform::Ref<EnemyController> enemyController;
    platform::Ref<EnemyAnimator> enemyAnimator;
    platform::Ref<EnemyStats> enemyStats;
    bool isAttacking = false;    // from StartCombat until StopCombat
    float lastAttackTime = 0.f;  // game time of the last attack

    void Awake() override;
    // Remembers the player's character and starts fighting.
    void StartCombat(platform::Object* target);
    // Both deaths call this: the fight ends, and every walk and turn of the enemy stops.
    void StopCombat();
};
