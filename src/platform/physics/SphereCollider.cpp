/*
 * Registers the sphere's radius in addition to what the Collider base registers.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(SphereCollider) {
    t.Base<Collider>();
    t.Field("radius", &SphereCollider::radius);
}

}  // namespace platform
