#pragma once
// The daily bonus button's badge: shown while either daily timer can be claimed (the gold one
// is asked first; the diamond one only when the gold one cannot be claimed).
#include "menu/MenuNotification.h"

class DailyBonusControl;

class DailyNotification : public MenuNotification {
public:
    platform::Ref<DailyBonusControl> _gold;
    platform::Ref<DailyBonusControl> _diamond;

protected:
    std::optional<bool> Check() override;
};
