#pragma once
// Clips the drawing and the hit testing of its object and everything below to its screen
// rectangle (the axis-aligned bounds, if the element is rotated). Scrolling lists and the
// carousel's viewport carry one.
#include "platform/scene/Component.h"

namespace platform {

class RectMask2D : public Component {
public:
    void Awake() override;
};

}  // namespace platform
