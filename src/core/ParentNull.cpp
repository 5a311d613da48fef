/*
 * Moves its object to the scene root once, at start.
 */
#include "core/ParentNull.h"

#include "platform/scene/Registry.h"

void ParentNull::Start() {
    transform().SetParent(nullptr);
}

RAILSHOT_COMPONENT(ParentNull) {}
