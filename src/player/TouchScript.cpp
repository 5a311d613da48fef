/*
 * Publishes the last woken component as the static instance, which a destroyed component clears
 * only while it is still the one held.
 */
#include "player/TouchScript.h"

#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(TouchScript) {
    t.Field("layer", &TouchScript::layer);
    t.Field("canClick", &TouchScript::canClick);
}

void TouchScript::Awake() {
    instance = this;
}

void TouchScript::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}
