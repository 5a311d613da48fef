/*
 * Turns a filter toggle into an OnSetFilter event, sending -1 in place of All's own value.
 */
#include "outfits/OutFitShopFilter.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(OutFitShopFilter) {
    t.Field("_groupType", &OutFitShopFilter::_groupType);
}

void OutFitShopFilter::SendEvent() {
    EventManager::OnSetFilter.Raise(
        _groupType == OutfitGroupType::All ? -1 : static_cast<int>(_groupType));
}
