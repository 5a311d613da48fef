#pragma once
// On the player's kick leg: the kick clip's event calls OpenDoor at the frame the foot lands,
// which opens the door the last kick stop handed to the player.
#include "platform/scene/Component.h"

class DoorEvent : public platform::Component {
public:
    // Opens PlayerController.currentDoor; without a player or a door nothing happens.
    void OpenDoor();
};
