#pragma once
// Holds its object upright above its parent, whatever way the parent is turned: the landing
// marker's beam stands straight up from the spot even where the marker lies against a wall or a
// body, instead of sticking out sideways.
#include "platform/scene/Component.h"

class KeepUpright : public platform::Component {
public:
    float height = 0.f;  // world units above the parent's origin

    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }

private:
    void Place();
};
