/*
 * Exposes one object reference to scene data and runs no logic.
 */
#include "core/UIState.h"

#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(UIState) {
    t.Field("logScroller", &UIState::logScroller);
}
