/*
 * Registers a capsule's radius, height and direction beside its base's fields; ShapeInWorld turns
 * them into a volume.
 */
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

}  // namespace platform
