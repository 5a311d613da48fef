#pragma once
// A testing aid for scenes: runs the consent flow at its start with an empty continuation.
#include "platform/scene/Component.h"

class MyAdManagerTemp : public platform::Component {
public:
    void Start() override;
};
