/*
 * Answers whether an item is owned and hands it out, passing guns and outfits to their catalogs,
 * which hold that state. Only the plain flag and the count of watched ads are read from the
 * preferences store here.
 */
#include "economy/Item.h"

#include "platform/storage/Prefs.h"
#include "weapons/WeaponData.h"

using platform::PrefsStore;

void Item::Reflect(platform::RecordBuilder<Item>& r) {
    r.Field("itemName", &Item::itemName)
        .Field("itemSaveId", &Item::itemSaveId)
        .Field("isFree", &Item::isFree)
        .Field("isWeapon", &Item::isWeapon)
        .Field("weaponType", &Item::weaponType)
        .Field("isOutFit", &Item::isOutFit)
        .Field("outfitType", &Item::outfitType)
        .Field("needMinLevel", &Item::needMinLevel)
        .Field("_itemIcon", &Item::_itemIcon);
}

bool Item::IsBought() const {
    if (isWeapon) return WeaponData::Load()->GetWeapon(weaponType).IsBoughtWeapon();
    if (isOutFit) return OutfitData::Load()->GetOutfit(outfitType).IsBoughtOutfit();
    // An item without a key counts as not bought; otherwise only a stored 1 means bought.
    return !itemSaveId.empty() && PrefsStore::GetInt(itemSaveId, 0) == 1;
}

void Item::Buy() const {
    if (isWeapon) WeaponData::Load()->BuyWeapon(static_cast<int>(weaponType));
    if (isOutFit) OutfitData::Load()->BuyOutfit(static_cast<int>(outfitType));
    OnChangeState.Raise();
}

int Item::GetRewardedWatchedCount() const {
    // Items with the same itemName share one count, since the key is built from the name alone:
    // "Hat" is stored under "HatRW".
    return PrefsStore::GetInt(itemName + "RW", 0);
}

void Item::EarnRewardedCount() const {
    PrefsStore::SetInt(itemName + "RW", GetRewardedWatchedCount() + 1);
    OnChangeState.Raise();
}
