/*
 * Hangs its object under the parent set in scene data, once, at start.
 */
#include "core/SetParent.h"

#include "platform/scene/Registry.h"

void SetParent::Start() {
    if (platform::Object* p = parentPos.Get()) transform().SetParent(&p->transform());
}

RAILSHOT_COMPONENT(SetParent) {
    t.Field("parentPos", &SetParent::parentPos);
}
