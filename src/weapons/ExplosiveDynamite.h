#pragma once
// The thrown stick: it goes off on the first thing it touches that is not the player's own
// body. Ordinary enemies in the blast die by explosion, bosses take 100 per collider of theirs
// inside it, and barrels go off in turn.
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

// What a blast does to the components of later subsystems, which weapons cannot name. Each
// entry is handed the object of every collider inside the blast, once per collider. The
// entries reach the components by their registered type and operation names; a missing
// component or operation skips the step (until bosses and barrels exist, a blast simply does
// not reach them). A module may put in its own entry; tests put in stand-ins.
struct ExplosionLinks {
    // EnemyController.BombDeath() of the enemy the collider belongs to (its object or an
    // ancestor carries the controller; an enemy dies once, however many are inside).
    void (*bombDeath)(platform::Object*) = &EnemyBombDeath;
    // BossController.Damage(amount) when the collider's object carries the boss controller
    // (its "Damage" operation taking the amount).
    void (*bossDamage)(platform::Object*, float) = &BossDamage;
    // Barrel.Explosive() when the collider's object carries the barrel.
    void (*barrelExplosive)(platform::Object*) = &BarrelExplosive;

    static void EnemyBombDeath(platform::Object* o);
    static void BossDamage(platform::Object* o, float amount);
    static void BarrelExplosive(platform::Object* o);
};

class ExplosiveDynamite : public platform::Component {
public:
    platform::TemplateRef explosionTemplate;
    float explosionRadius = 10.f;

    static inline constinit ExplosionLinks links{};
    static constexpr float kBossDamage = 100.f;

    void OnCollisionEnter(const platform::Collision& collision) override;
    // The blast at the stick's position; the stick is put away.
    void Explode();

private:
    bool exploded_ = false;
};
