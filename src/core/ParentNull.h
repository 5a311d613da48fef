#pragma once
#include "platform/scene/Component.h"

// Detaches its object to the scene root at start (keeping its place in the world).
class ParentNull : public platform::Component {
public:
    void Start() override;
};
