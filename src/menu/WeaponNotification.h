#pragma once
// The gun shop button's badge: shown while some gun of the shop list that the player does not
// own has a gold or diamond price within the wallets' balances (ad-earned guns never count).
#include <memory>
#include <vector>

#include "economy/BuyModel.h"

#include "menu/MenuNotification.h"

struct GunShopData;
class WeaponData;

class WeaponNotification : public MenuNotification {
public:
    std::shared_ptr<const GunShopData> _gunShopData;
    std::shared_ptr<const WeaponData> _weaponData;

    void Start() override;

    // Whether any unowned gun of `shop` is affordable with these balances.
    static bool AnyAffordable(const GunShopData& shop, const WeaponData& weapons, float gold,
                              float diamond);
    // One of these ways to buy is a gold or diamond price within the balances (compared as
    // floating point); other ways (ads) never are.
    static bool Affordable(const std::vector<BuyModel>& ways, float gold, float diamond);

protected:
    std::optional<bool> Check() override;
};
