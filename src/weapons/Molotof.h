#pragma once
// A bottle thrown at the player. It flies along its thrower's path tween; at the end of the
// flight (OnComplete) it bursts into fire and hurts the player, unless the player has walked on
// from the stop area since; shot in the air (Explosive) it bursts where it is.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// What the enemies do for a bursting bottle. Weapons cannot name their classes: the entry
// reaches the component by its registered name and skips the step when there is none. Tests
// put in stand-ins.
struct MolotofLinks {
    // EnemyExplosive.Explosive() of the bottle's object (the burst's own radius: enemies in it
    // die by explosion, the player in it takes its damage).
    void (*enemyExplosive)(platform::Object*) = &EnemyExplosive;

    static void EnemyExplosive(platform::Object* bottle);
};

class Molotof : public platform::Component {
public:
    platform::Ref<platform::Object>
        molotofTransform;                     // the flying object (its tween stops on the burst)
    platform::Ref<platform::Object> molotof;  // the intact bottle
    platform::Ref<platform::Object> molotofBreak;  // burst and fire effect
    int damage = 10;
    bool playerLeave = false;  // the player left the stop area after the throw

    static inline constinit MolotofLinks links{};
    // The burst bottle's object goes this long after the burst.
    static constexpr float kRemoveDelay = 0.1f;

    void OnEnable() override;
    void OnDisable() override;

    void AssignFlightTween(platform::Object* flying);
    // The end of the flight: burst, then the player's damage and the cover's.
    void OnComplete();
    // Bursts where it is (once).
    void Explode();
    void PlayerLeave();

private:
    bool exploded_ = false;
};
