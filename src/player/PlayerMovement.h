#pragma once
// Switches the walk along the route on and off in answer to the bus: stop areas stop it, their
// exits restart it, and a door makes a one-second kick stop.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace platform {
class Collider;
}
class RouteFollower;

class PlayerMovement : public platform::Component {
public:
    // Found on the same object at start.
    platform::Ref<RouteFollower> routeFollower;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bus handlers.
    void MoveStart();
    void MoveStop();
    void StopForKick();

    // The character's movement, when the collider is the character's (its object or its body
    // carries PlayerMovement); otherwise null.
    static PlayerMovement* OfBody(const platform::Collider* other);

    static constexpr float kKickSeconds = 1.f;

private:
    platform::Routine KickStop();
    void FindFollower();
};
