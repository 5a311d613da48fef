/*
 * Pins the object `height` world units over its parent's position with identity rotation, or over
 * its own position without a parent.
 */
#include "weapons/KeepUpright.h"

#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(KeepUpright) {
    t.Field("height", &KeepUpright::height);
}

void KeepUpright::Place() {
    const Transform* parent = transform().Parent();
    const vec3 base = parent ? parent->Position() : transform().Position();
    transform().SetPositionAndRotation(base + math::kUp * height, quat(1, 0, 0, 0));
}
