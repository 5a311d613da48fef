#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A sphere around `center`; the radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape::Kind ShapeKind() const override { return ColliderShape::Kind::Sphere; }
    vec4 ShapeParams() const override { return {radius, 0, 0, 0}; }
};

}  // namespace platform
