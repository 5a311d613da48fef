#pragma once
#include "platform/scene/Component.h"

// Destroys its scene object `destroyTime` seconds (game time) after start.
class AutoDestroy : public platform::Component {
public:
    float destroyTime = 0.f;

    void Start() override;
};
