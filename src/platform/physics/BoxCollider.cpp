/*
 * Registers a box collider's size on top of its base's fields.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(BoxCollider) {
    t.Base<Collider>();
    t.Field("size", &BoxCollider::size);
}

}  // namespace platform
