#pragma once
// The gun shop's filter toggles: All and one per gun group.
#include "economy/FilterBase.h"
#include "economy/GunShopData.h"

class GunShopFilterToggle : public FilterBase {
public:
    GunGroupType _groupType = GunGroupType::All;

    // Raises OnSetFilter with the group, -1 for All.
    void SendEvent() override;
};
