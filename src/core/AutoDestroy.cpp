/*
 * Schedules its object's destruction once, at start, so later changes to destroyTime have no
 * effect.
 */
#include "core/AutoDestroy.h"

#include "platform/scene/Registry.h"

void AutoDestroy::Start() {
    platform::Destroy(GetObject(), destroyTime);
}

RAILSHOT_COMPONENT(AutoDestroy) {
    t.Field("destroyTime", &AutoDestroy::destroyTime);
}
