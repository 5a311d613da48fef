#pragma once
// A volume in front of a door: the character stops, turns to the volume's orientation and
// kicks the door open.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Door;

class KickBox : public platform::Component {
public:
    platform::Ref<Door> kickDoor;
    float rotateSpeed = 0.3f;

    void OnTriggerEnter(platform::Collider* other) override;
};
