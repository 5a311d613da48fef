#pragma once
// A prop that reacts to being shot: a hit runs its scene actions (fall over, break, count a
// practice target).
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

class ShootableObject : public platform::Component {
public:
    platform::ActionList shootEvent;

    // Runs shootEvent. Called by the ray hits of the player's guns.
    void Shoot() { shootEvent.Invoke(); }
};
