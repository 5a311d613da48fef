/*
 * At start, passes the selected gun's type back through the catalog's SetGun.
 */
#include "economy/ShopManager.h"

#include "platform/scene/Registry.h"
#include "weapons/WeaponData.h"

RAILSHOT_COMPONENT(ShopManager) {}

void ShopManager::Start() {
    auto data = WeaponData::Load();
    data->SetGun(static_cast<int>(data->GetSelectedWeapon().weapon));
}
