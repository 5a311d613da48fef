#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(CapsuleCollider) {
    t.Base<Collider>();
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::WorldShape() const {
    const Transform& t = transform();
    const vec3 sc = glm::abs(t.LossyScale());
    const int axis = std::clamp(direction, 0, 2);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.centre = t.TransformPoint(center);
    s.rotation = t.Rotation();
    s.axis = axis;
    const float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
    s.radius = std::max(std::abs(radius) * across, 1e-4f);
    s.halfSegment = std::max(0.f, std::abs(height) * sc[axis] * 0.5f - s.radius);
    return s;
}

}  // namespace platform
