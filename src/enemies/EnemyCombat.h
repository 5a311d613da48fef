#pragma once
// The fight of a detected enemy: it runs to cover or walks up to the player and attacks in
// the style of its type until it dies.
//
// Every attack loop first waits the enemy's delayForFirstShoot in real time (a paused game
// still lets it pass), then looks once per frame whether the game clock has reached the due
// time lastAttackTime + fireCoolDown. The first due time lies in the past, so the first attack
// comes on the first frame after the wait. The landing of an attack (damage, effects) is the
// attack clip's animation events on EnemyAttack.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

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
    void OnEnable() override;
    void OnDisable() override;

    // Remembers the player's character and starts fighting: cover, a (late) approach, or an
    // attack from where it stands.
    void StartCombat(platform::Object* target);
    // Walks up to attackRange of the player (or stays put) and starts the type's attack.
    void ApproachPlayer();
    // Runs to the cover pose, takes the cover type's pose there and starts the cover loop.
    void TakeCover();
    // A ranged enemy raises its gun and starts shooting.
    void AimEvent();
    // Turns (0.5 s) to face the player's character, staying upright. Also the answer to
    // UpdateEnemyRotation.
    void LookAtPlayer();
    // Both play the attack clip ("Attack"); its events land the blow or the shot.
    void Attack();
    void Shoot();
    // Both deaths call this: the fight ends, and every walk and turn of the enemy stops.
    void StopCombat();
    // One landed attack: the player's health takes `damage` (it ignores hits in cover); a
    // melee hit also flashes the screen, taken or not.
    void DamageToPlayer();

    bool IsAlive() const;

    static constexpr float kAppearApproachDelay = 0.5f;  // appear-from-nothing enemies
    static constexpr float kTurnDuration = 0.5f;         // LookAtPlayer and the cover turn
    static constexpr float kCoverExtraWait = 1.f;        // real time, after the first wait
    static constexpr float kMarkerLead = 0.55f;          // ranged and throw warning
    static constexpr float kCoverMarkerLead = 0.75f;     // cover warning
    static constexpr float kMinApproachDistance = 0.00001f;

private:
    enum class Loop { Meele, Ranged, Throw, Explode, Cover };
    void StartTypeAttack();
    platform::Routine AttackLoop(Loop loop);
    bool PlayerAlive() const;
    void SetMarker(bool shown);
    void CoverArrived();
    platform::Object* Character() const { return player.Get(); }
};
