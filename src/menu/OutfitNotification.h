#pragma once
// The outfit shop button's badge: shown while some outfit of the shop list that the player does
// not own has a gold or diamond price within the wallets' balances (ad-earned ones never count).
#include <memory>

#include "menu/MenuNotification.h"

struct OutfitShopData;
class OutfitData;

class OutfitNotification : public MenuNotification {
public:
    std::shared_ptr<const OutfitShopData> _outfitShop;
    std::shared_ptr<const OutfitData> _outfitData;

    void Start() override;

    static bool AnyAffordable(const OutfitShopData& shop, const OutfitData& outfits, float gold,
                              float diamond);

protected:
    std::optional<bool> Check() override;
};
