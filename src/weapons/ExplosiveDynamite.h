#pragma once
// The thrown stick: it goes off on the first thing it touches that is not the player's own
// body. Ordinary enemies in the blast die by explosion, bosses take 100 per collider of theirs
// inside it, and barrels go off in turn.
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

// What later subsystems do to what a blast reaches. Weapons cannot name their classes, so each
// fills in its entry when its module loads; an empty entry is skipped. Each is handed the
// object of a collider inside the blast and does nothing unless that object carries the
// component.
struct ExplosionLinks {
    void (*bombDeath)(platform::Object*) = nullptr;          // EnemyController.BombDeath()
    void (*bossDamage)(platform::Object*, float) = nullptr;  // BossController.Damage(amount)
    void (*barrelExplosive)(platform::Object*) = nullptr;    // Barrel.Explosive()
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
