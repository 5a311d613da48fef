#pragma once
// A blast at the object: the explosion effect, every enemy within explosionRadius dies by
// explosion (not counted as a kill) and the player, if in reach, takes 10 health points. The
// radius goes through walls. On exploding enemies and on thrown molotovs.
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

class EnemyExplosive : public platform::Component {
public:
    platform::TemplateRef explosionTemplate;  // the explosion effect
    float explosionRadius = 10.f;

    void Explosive();

    static constexpr int kPlayerDamage = 10;
};
