/*
 * Switches its object off through an operation registered by name for animation events.
 */
#include "core/DeactivateObj.h"

#include "platform/scene/Registry.h"

void DeactivateObj::AnimatorCallback_Deactivate() {
    GetObject()->SetActive(false);
}

RAILSHOT_COMPONENT(DeactivateObj) {
    t.Op("AnimatorCallback_Deactivate", &DeactivateObj::AnimatorCallback_Deactivate);
}
