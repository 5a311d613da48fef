/*
 * Registers a marker component that has no fields or operations.
 */
#include "core/InputSystemWarning.h"

#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(InputSystemWarning) {}
