/*
 * Registers the radius and builds the world-space circle that Overlaps tests.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(CircleCollider2D) {
    t.Base<Collider2D>();
    t.Field("radius", &CircleCollider2D::radius);
}

Collider2DShape CircleCollider2D::WorldShape() const {
    const Transform& t = transform();
    const vec3 sc = glm::abs(t.LossyScale());
    Collider2DShape s;
    s.circle = true;
    s.centre = vec2(t.TransformPoint(vec3(offset, 0)));
    // Radius 0.5 under scale (-2, 3) gives 1.5: signs drop out and the larger axis wins.
    s.radius = std::abs(radius) * std::max(sc.x, sc.y);
    return s;
}

}  // namespace platform
