/*
 * Holds the gun shop's list as read from its data asset, with lookups by buy type and by weapon
 * type. Load does not return null, so callers use the result directly; Validate is a separate
 * check that reports problems without changing or dropping entries.
 */
#include "economy/GunShopData.h"

#include <set>

#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/storage/DataAssets.h"

// The names and numbers mirror GunGroupType, so a new group has to be added in both places.
RAILSHOT_ENUM(GunGroupType,
              {{"Pistols", 0}, {"Machines", 1}, {"ShootGuns", 2}, {"Slings", 3}, {"All", 4}});

void GunShopModel::Reflect(platform::RecordBuilder<GunShopModel>& r) {
    r.Field("gunGroupType", &GunShopModel::gunGroupType)
        .Field("sprite", &GunShopModel::sprite)
        .Field("weaponType", &GunShopModel::weaponType)
        .Field("buyTypes", &GunShopModel::buyTypes);
}

void GunShopData::Reflect(platform::RecordBuilder<GunShopData>& r) {
    r.Field("guns", &GunShopData::guns);
}

// The result points into buyTypes and is valid only while that list is unchanged.
const BuyModel* GunShopModel::Find(BuyType type) const {
    for (const BuyModel& b : buyTypes)
        if (b.buyType == type) return &b;
    return nullptr;
}

int GunShopData::IndexOf(WeaponType type) const {
    for (size_t i = 0; i < guns.size(); ++i)
        if (guns[i].weaponType == type) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const GunShopData> GunShopData::Load() {
    std::string err;
    auto data = platform::DataAssets::Load<GunShopData>("GunShopData", &err);
    if (data) return data;
    platform::Log::Error("GunShopData: " + err + "; the shop has no guns");
    // One shared empty list serves every failed load.
    static const auto empty = std::make_shared<const GunShopData>();
    return empty;
}

std::vector<std::string> GunShopData::Validate(int weaponCount) const {
    std::vector<std::string> problems;
    std::set<int> seen;
    for (size_t i = 0; i < guns.size(); ++i) {
        const GunShopModel& m = guns[i];
        const std::string where = "guns/" + std::to_string(i);
        const int type = static_cast<int>(m.weaponType);
        if (type < 0 || type >= weaponCount)
            problems.push_back(where + ": weapon " + std::to_string(type) +
                               " is not in the weapon catalog");
        // The later entry is the one reported: if entries 0 and 3 name the same weapon, the
        // problem is at guns/3. IndexOf would find only entry 0.
        if (!seen.insert(type).second)
            problems.push_back(where + ": weapon " + WeaponTypeName(m.weaponType) +
                               " is listed twice");
        const int group = static_cast<int>(m.gunGroupType);
        // All is a filter choice, not a group a gun can have, so 4 is refused along with anything
        // above it.
        if (group < 0 || group >= static_cast<int>(GunGroupType::All))
            problems.push_back(where + ": a gun belongs to one of the four groups, not " +
                               std::to_string(group));
        BuyModel::ValidateList(m.buyTypes, where, problems);
    }
    return problems;
}
