/*
 * Prepares the kick when the player's body enters the volume, then raises OnStopForKick. Other
 * colliders are ignored.
 */
#include "player/KickBox.h"

#include "core/EventManager.h"
#include "level/Door.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Registry.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"
#include "player/PlayerPathController.h"

using namespace platform;

RAILSHOT_COMPONENT(KickBox) {
    t.Field("kickDoor", &KickBox::kickDoor);
    t.Field("rotateSpeed", &KickBox::rotateSpeed);
}

void KickBox::OnTriggerEnter(Collider* other) {
    if (!PlayerMovement::OfBody(other)) return;
    // With its colliders off, the volume does not trigger again.
    for (Collider* c : GetObject()->GetComponents<Collider>()) c->SetEnabled(false);
    Door* door = kickDoor.Get();
    PlayerController* pc = PlayerController::instance.Get();
    // Stays true without a door; only a door with hideKick set turns it off.
    if (pc) pc->kickOpen = !(door && door->hideKick);
    if (PlayerPathController* path = PlayerPathController::Find())
        path->LookStopBoxRotation(GetObject(), rotateSpeed, false);
    if (pc) pc->currentDoor = door;
    // Raised last, so listeners find kickOpen and currentDoor already set for this door.
    EventManager::OnStopForKick.Raise();
}
