#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A capsule around `center` along the local axis `direction` (0 x, 1 y, 2 z). `height` is
// the whole length, caps included; a height below twice the radius makes it a sphere.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    ColliderShape::Kind ShapeKind() const override { return ColliderShape::Kind::Capsule; }
    vec4 ShapeParams() const override { return {radius, height, static_cast<float>(direction), 0}; }
};

}  // namespace platform
