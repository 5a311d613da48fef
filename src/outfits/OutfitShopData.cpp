/*
 * Loads and searches the shop's list and checks its authored data. Load gives a usable list even
 * on failure, and the shop builds one view per entry from it. IndexOf links a catalog type to its
 * place in the list, and Find picks one way of buying from an entry. Validate only collects
 * messages; it changes nothing and stops at no problem.
 */
#include "outfits/OutfitShopData.h"

#include <set>

#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/storage/DataAssets.h"

// The quoted names are the keys in the asset, so they have to match the data even where the
// spelling differs from the member, as with "OutfitType".
void OutfitShopModel::Reflect(platform::RecordBuilder<OutfitShopModel>& r) {
    r.Field("gunGroupType", &OutfitShopModel::gunGroupType)
        .Field("lockSprite", &OutfitShopModel::lockSprite)
        .Field("openSprite", &OutfitShopModel::openSprite)
        .Field("mainSprite", &OutfitShopModel::mainSprite)
        .Field("OutfitType", &OutfitShopModel::outfitType)
        .Field("buyTypes", &OutfitShopModel::buyTypes)
        .Field("handColor", &OutfitShopModel::handColor)
        .Field("sleeveColor", &OutfitShopModel::sleeveColor);
}

void OutfitShopData::Reflect(platform::RecordBuilder<OutfitShopData>& r) {
    r.Field("outfits", &OutfitShopData::outfits);
}

// The pointer leads into buyTypes and lasts only as long as that list is unchanged.
const BuyModel* OutfitShopModel::Find(BuyType type) const {
    for (const BuyModel& b : buyTypes)
        if (b.buyType == type) return &b;
    return nullptr;
}

int OutfitShopData::IndexOf(OutfitType type) const {
    for (size_t i = 0; i < outfits.size(); ++i)
        if (outfits[i].outfitType == type) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const OutfitShopData> OutfitShopData::Load() {
    std::string err;
    auto data = platform::DataAssets::Load<OutfitShopData>("OutfitShopData", &err);
    if (data) return data;
    platform::Log::Error("OutfitShopData: " + err + "; the shop has no outfits");
    // One empty list is shared by all failed loads. Callers use the result without a null test, so
    // null must not be returned.
    static const auto empty = std::make_shared<const OutfitShopData>();
    return empty;
}

std::vector<std::string> OutfitShopData::Validate(int outfitCount) const {
    std::vector<std::string> problems;
    std::set<int> seen;
    for (size_t i = 0; i < outfits.size(); ++i) {
        const OutfitShopModel& m = outfits[i];
        const std::string where = "outfits/" + std::to_string(i);
        const int type = static_cast<int>(m.outfitType);
        // With 6 outfits in the catalog, types 0 to 5 pass and 6 is reported.
        if (type < 0 || type >= outfitCount)
            problems.push_back(where + ": outfit " + std::to_string(type) +
                               " is not in the outfit catalog");
        // insert reports false for a type already seen, so the first listing passes and each later
        // one gives a message.
        if (!seen.insert(type).second)
            problems.push_back(where + ": outfit " + OutfitTypeName(m.outfitType) +
                               " is listed twice");
        const int group = static_cast<int>(m.gunGroupType);
        // All is not a group an outfit can belong to, so 0 to 2 pass and 3 is reported.
        if (group < 0 || group >= static_cast<int>(OutfitGroupType::All))
            problems.push_back(where + ": an outfit belongs to one of the three groups, not " +
                               std::to_string(group));
        BuyModel::ValidateList(m.buyTypes, where, problems);
    }
    return problems;
}
