#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A box of `size` around `center`, in the object's local space.
class BoxCollider : public Collider {
public:
    vec3 size{1};

    ColliderShape::Kind ShapeKind() const override { return ColliderShape::Kind::Box; }
    vec4 ShapeParams() const override { return {size, 0}; }
};

}  // namespace platform
