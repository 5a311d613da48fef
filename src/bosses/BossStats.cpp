/*
 * Registers the marker component with the scene system, without any fields.
 */
#include "bosses/BossStats.h"

#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(BossStats) {}
