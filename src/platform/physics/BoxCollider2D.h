#pragma once
#include "platform/physics/Collider2D.h"

namespace platform {

// A rectangle of `size` around `offset`, in the object's local space.
class BoxCollider2D : public Collider2D {
public:
    vec2 size{1};

    Collider2DShape WorldShape() const override;
};

}  // namespace platform
