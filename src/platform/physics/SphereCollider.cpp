#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(SphereCollider) {
    t.Base<Collider>();
    t.Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::WorldShape() const {
    const Transform& t = transform();
    const vec3 sc = glm::abs(t.LossyScale());
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.centre = t.TransformPoint(center);
    s.rotation = t.Rotation();
    s.radius = std::max(std::abs(radius) * std::max({sc.x, sc.y, sc.z}), 1e-4f);
    return s;
}

}  // namespace platform
