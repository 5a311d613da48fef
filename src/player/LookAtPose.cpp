/*
 * Starts a timed glance when the player's body enters the volume: the route follower receives the
 * look time, and the path controller receives the direction and turning speeds. Each is skipped if
 * absent.
 */
#include "player/LookAtPose.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Registry.h"
#include "player/PlayerMovement.h"
#include "player/PlayerPathController.h"
#include "player/RouteFollower.h"

using namespace platform;

RAILSHOT_COMPONENT(LookAtPose) {
    t.Field("rotateSpeed", &LookAtPose::rotateSpeed);
    t.Field("exitRotateSpeed", &LookAtPose::exitRotateSpeed);
    t.Field("lookTime", &LookAtPose::lookTime);
}

void LookAtPose::OnTriggerEnter(Collider* other) {
    PlayerMovement* movement = PlayerMovement::OfBody(other);
    if (!movement) return;
    if (RouteFollower* f = movement->routeFollower.Get()) f->ChangeRotation(lookTime);
    if (PlayerPathController* path = PlayerPathController::Find()) {
        path->LookStopBoxRotation(GetObject(), rotateSpeed, false);
        path->smoothExitValue = exitRotateSpeed;
    }
    // The glance happens once, as the volume's colliders stay off afterwards.
    for (Collider* c : GetObject()->GetComponents<Collider>()) c->SetEnabled(false);
}
