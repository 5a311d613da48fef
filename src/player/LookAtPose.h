#pragma once
// A volume where the character glances in the volume's direction while it walks on, then turns
// back along the route after `lookTime` seconds.
#include "platform/scene/Component.h"

class LookAtPose : public platform::Component {
public:
    float rotateSpeed = 0.3f;
    float exitRotateSpeed = 0.4f;
    float lookTime = 1.f;

    void OnTriggerEnter(platform::Collider* other) override;
};
