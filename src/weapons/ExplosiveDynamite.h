#pragma once
// The thrown stick: it goes off on the first thing it touches that is not the player's own
// body. Ordinary enemies in the blast die by explosion, bosses take 100 per collider of theirs
// inside it, and barrels go off in turn.
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

// What later subsystems do to what a blast reaches. Weapons cannot name their classes, so each
// fills in its entry when its module loads; an empty entry is skipped (until bosses and
// barrels exist, a blast simply does not reach them). Each entry is handed the object of
// every collider inside the blast, once per collider, and does nothing when the collider is
// not one of its kind.
struct ExplosionLinks {
    // EnemyController.BombDeath() of the enemy the collider belongs to (an enemy's hit
    // colliders sit below its controller; it dies once, however many are inside).
    void (*bombDeath)(platform::Object*) = nullptr;
    // BossController.Damage(amount) when the collider's object carries the BossController.
    void (*bossDamage)(platform::Object*, float) = nullptr;
    // Barrel.Explosive() when the collider's object carries the Barrel.
    void (*barrelExplosive)(platform::Object*) = nullptr;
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
