#pragma once
// The thrown stick: it goes off on the first thing it touches that is not the player's own
// body. Ordinary enemies in the blast die by explosion, bosses take 100 per collider of theirs
// inside it, and barrels go off in turn.
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

class ExplosiveDynamite : public platform::Component {
public:
    platform::TemplateRef explosionTemplate;
    float explosionRadius = 10.f;

    static constexpr float kBossDamage = 100.f;

    void OnCollisionEnter(const platform::Collision& collision) override;
    // The blast at the stick's position; the stick is put away.
    void Explode();

private:
    bool exploded_ = false;
};
