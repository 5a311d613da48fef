/*
 * Sends the chosen group's number, 0 to 3, or -1 for All, which is the value
 * GunShopManager::SetFilter treats as "show everything".
 */
#include "economy/GunShopFilterToggle.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(GunShopFilterToggle) {
    t.Field("_groupType", &GunShopFilterToggle::_groupType);
}

void GunShopFilterToggle::SendEvent() {
    EventManager::OnSetFilter.Raise(_groupType == GunGroupType::All ? -1
                                                                    : static_cast<int>(_groupType));
}
