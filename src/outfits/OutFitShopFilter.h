#pragma once
// The outfit shop's filter toggles: All and one per outfit group.
#include "economy/FilterBase.h"
#include "outfits/OutfitData.h"

class OutFitShopFilter : public FilterBase {
public:
    OutfitGroupType _groupType = OutfitGroupType::All;

    // Raises OnSetFilter with the group, -1 for All.
    void SendEvent() override;
};
