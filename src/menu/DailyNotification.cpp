#include "menu/DailyNotification.h"

#include "daily/DailyBonusControl.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(DailyNotification) {
    t.Base<MenuNotification>();
    t.Field("_gold", &DailyNotification::_gold).Field("_diamond", &DailyNotification::_diamond);
}

std::optional<bool> DailyNotification::Check() {
    // The timers are read from their stored claims, so the answer holds while their panel is
    // closed (its buttons are not kept up to date then). A timer that is not there cannot tell.
    const DailyBonusControl* gold = _gold.Get();
    const DailyBonusControl* diamond = _diamond.Get();
    if (!gold && !diamond) return std::nullopt;
    if (gold && gold->IsClaimableNow()) return true;
    return diamond && diamond->IsClaimableNow();
}
