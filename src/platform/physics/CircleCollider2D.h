#pragma once
#include "platform/physics/Collider2D.h"

namespace platform {

// A circle around `offset`; the radius grows with the larger of the x and y scale.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    Collider2DShape WorldShape() const override;
};

}  // namespace platform
