/*
 * Registers the component with no fields or operations.
 */
#include "player/FastPacedCombat.h"

#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(FastPacedCombat) {}
