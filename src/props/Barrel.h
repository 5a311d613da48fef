#pragma once
// An explosive barrel among the enemies. A shot (ray or projectile) or a dynamite blast close
// by sets it off: the explosion kills every ordinary enemy within explosionRadius, walls or
// not, and the barrel is gone. The player, bosses and other barrels are left alone.
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

class Barrel : public platform::Component {
public:
    // Scene data.
    platform::TemplateRef explosionTemplate;  // the blast effect
    float explosionRadius = 10.f;

    // Sets the barrel off. Called by the shooting rays, projectile bullets and dynamite
    // blasts; two calls in one frame explode it twice, after that frame it is gone.
    void Explosive();
};
