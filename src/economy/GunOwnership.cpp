/*
 * Tests the bought flag before the shop list, so a bought gun the shop does not list still counts
 * as owned.
 */
#include "economy/GunOwnership.h"

#include "economy/GunShopData.h"
#include "weapons/WeaponData.h"

bool IsGunOwned(const WeaponData& weapons, const GunShopData& shop, WeaponType type) {
    if (weapons.GetWeapon(type).IsBoughtWeapon()) return true;
    const int index = shop.IndexOf(type);
    if (index < 0) return false;
    const GunShopModel& model = shop.guns[static_cast<size_t>(index)];
    return model.buyTypes.empty() || model.Find(BuyType::Owned) != nullptr;
}
