#pragma once
// The gun shop's list: in which order the guns appear, to which group each belongs and how
// each is bought. The guns themselves (names, levels, ownership) are the weapon catalog's.
#include <memory>
#include <string>
#include <vector>

#include "core/WeaponType.h"
#include "economy/BuyModel.h"
#include "platform/scene/Record.h"

enum class GunGroupType : int { Pistols = 0, Machines = 1, ShootGuns = 2, Slings = 3, All = 4 };

struct GunShopModel {
    GunGroupType gunGroupType = GunGroupType::Pistols;
    std::string sprite;  // the gun's image
    WeaponType weaponType = WeaponType::Revolver;
    std::vector<BuyModel> buyTypes;  // empty: the gun is free

    // The first entry of that buy type, or null.
    const BuyModel* Find(BuyType type) const;

    static void Reflect(platform::RecordBuilder<GunShopModel>& r);
};

struct GunShopData {
    std::vector<GunShopModel> guns;  // display order

    // The position of the gun of that type in the list, -1 when it is not sold here.
    int IndexOf(WeaponType type) const;

    // The shared asset "GunShopData". A missing or broken asset is logged and gives an empty
    // shop, so the menu still works.
    static std::shared_ptr<const GunShopData> Load();
    // Problems of authored data the loader cannot see: a gun listed twice or missing from the
    // weapon catalog, a group outside the four, a price of 0 or below. Empty when fine.
    std::vector<std::string> Validate(int weaponCount) const;

    static void Reflect(platform::RecordBuilder<GunShopData>& r);
};
