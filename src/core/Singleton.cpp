/*
 * Settles which object keeps a singleton's place, and lets the winner outlive scene loads if its
 * flag is set.
 */
#include "core/Singleton.h"

#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

bool SingletonBase::ClaimOrGiveWay(platform::Component* registered) {
    platform::Object* self = GetObject();
    // A second component on the registered object passes too, since giving way would destroy the
    // winner's own object.
    if (registered && registered != this && registered->GetObject() != self) {
        // The first one wins: this copy goes away before it is ever enabled.
        self->SetActive(false);
        platform::Destroy(self);
        return false;
    }
    if (_keepAcrossScenes) {
        transform().SetParent(nullptr);
        if (platform::World* w = GetWorld()) w->KeepAcrossScenes(self);
    }
    return true;
}

RAILSHOT_COMPONENT(SingletonBase) {
    t.Field("_keepAcrossScenes", &SingletonBase::_keepAcrossScenes);
}
