/*
 * Works out whether the gun badge should show. Start loads the shop list and the weapon data
 * before the base class begins polling, and Check then runs AnyAffordable on the balances of that
 * moment. Affordable holds the price rule, which the outfit badge shares.
 */
#include "menu/WeaponNotification.h"

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/GunShopData.h"
#include "platform/scene/Registry.h"
#include "weapons/WeaponData.h"

RAILSHOT_COMPONENT(WeaponNotification) {
    t.Base<MenuNotification>();
}

void WeaponNotification::Start() {
    _gunShopData = GunShopData::Load();
    _weaponData = WeaponData::Load();
    MenuNotification::Start();
}

bool WeaponNotification::AnyAffordable(const GunShopData& shop, const WeaponData& weapons,
                                       float gold, float diamond) {
    for (const GunShopModel& gun : shop.guns) {
        if (weapons.GetWeapon(gun.weaponType).IsBoughtWeapon()) continue;
        if (Affordable(gun.buyTypes, gold, diamond)) return true;
    }
    return false;
}

// One matching way is enough, and a price equal to the balance counts. With 500 gold and 2
// diamonds, a price of 500 gold passes, while 600 gold or 3 diamonds does not. An empty list gives
// false.
bool WeaponNotification::Affordable(const std::vector<BuyModel>& ways, float gold, float diamond) {
    for (const BuyModel& buy : ways) {
        if (buy.buyType == BuyType::Gold && buy.count <= gold) return true;
        if (buy.buyType == BuyType::Diamond && buy.count <= diamond) return true;
    }
    return false;
}

std::optional<bool> WeaponNotification::Check() {
    if (!_gunShopData || !_weaponData) return false;
    return AnyAffordable(*_gunShopData, *_weaponData, static_cast<float>(GoldManager::Gold()),
                         static_cast<float>(DiamondManager::Diamond()));
}
