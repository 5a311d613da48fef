#pragma once
// A bottle thrown at the player. It flies along its thrower's path tween; at the end of the
// flight (OnComplete) it bursts into fire and hurts the player, unless the player has walked on
// from the stop area since; shot in the air (Explosive) it bursts where it is.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Molotof : public platform::Component {
public:
    platform::Ref<platform::Object>
        molotofTransform;                     // the flying object (its tween stops on the burst)
    platform::Ref<platform::Object> molotof;  // the intact bottle
    platform::Ref<platform::Object> molotofBreak;  // burst and fire effect
    int damage = 10;
    bool playerLeave = false;  // the player left the stop area after the throw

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
