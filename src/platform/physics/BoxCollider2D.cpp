/*
 * Registers the box's size and builds the world-space rectangle that Overlaps tests.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(BoxCollider2D) {
    t.Base<Collider2D>();
    t.Field("size", &BoxCollider2D::size);
}

Collider2DShape BoxCollider2D::WorldShape() const {
    const Transform& t = transform();
    Collider2DShape s;
    s.centre = vec2(t.TransformPoint(vec3(offset, 0)));
    const vec2 right(t.Right());
    const float len = glm::length(right);
    s.axisX = len > 1e-6f ? right / len : vec2(1, 0);
    s.axisY = vec2(-s.axisX.y, s.axisX.x);
    // Size (2, 1) under scale (-3, 2) gives half extents (3, 1): a mirroring scale leaves no
    // negative extent.
    s.halfExtents = glm::abs(size * vec2(t.LossyScale())) * 0.5f;
    return s;
}

}  // namespace platform
