#include "platform/physics/BoxCollider.h"

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(BoxCollider) {
    t.Base<Collider>();
    t.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::WorldShape() const {
    const Transform& t = transform();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.centre = t.TransformPoint(center);
    s.rotation = t.Rotation();
    s.halfExtents = glm::max(glm::abs(size * t.LossyScale()) * 0.5f, vec3(1e-4f));
    return s;
}

}  // namespace platform
