/*
 * Opens the door that is current for the player when the event fires, not one fixed in the scene.
 */
#include "level/DoorEvent.h"

#include "level/Door.h"
#include "platform/scene/Registry.h"
#include "player/PlayerController.h"

using namespace platform;

RAILSHOT_COMPONENT(DoorEvent) {
    t.Op("OpenDoor", &DoorEvent::OpenDoor);
}

void DoorEvent::OpenDoor() {
    PlayerController* pc = PlayerController::instance.Get();
    if (!pc) return;
    if (Door* door = pc->currentDoor.Get()) door->Open();
}
