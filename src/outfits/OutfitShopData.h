#pragma once
// The outfit shop's list: in which order the outfits appear, to which group each belongs, the
// pictures of its view and how each is bought. The outfits themselves (names, looks, health,
// ownership) are the outfit catalog's.
#include <memory>
#include <string>
#include <vector>

#include "economy/BuyModel.h"
#include "outfits/OutfitData.h"
#include "platform/scene/Math.h"
#include "platform/scene/Record.h"

struct OutfitShopModel {
    OutfitGroupType gunGroupType = OutfitGroupType::Hand;
    std::string lockSprite;                        // the view's icon while locked
    std::string openSprite;                        // the view's icon once owned
    std::string mainSprite;                        // the large picture
    OutfitType outfitType = OutfitType::MikiHand;  // "OutfitType" in the list
    std::vector<BuyModel> buyTypes;                // empty: the outfit is free
    // Pictures are shapes drawn by name, so the glove's and the sleeve's colours come with
    // them: the icons and the large picture are tinted with these.
    platform::Color handColor = platform::Color::White();
    platform::Color sleeveColor = platform::Color::White();

    // The first entry of that buy type, or null.
    const BuyModel* Find(BuyType type) const;

    static void Reflect(platform::RecordBuilder<OutfitShopModel>& r);
};

struct OutfitShopData {
    std::vector<OutfitShopModel> outfits;  // display order

    // The position of the outfit of that type in the list, -1 when it is not sold here.
    int IndexOf(OutfitType type) const;

    // The shared asset "OutfitShopData". A missing or broken asset is logged and gives an
    // empty shop, so the menu still works.
    static std::shared_ptr<const OutfitShopData> Load();
    // Problems of authored data the loader cannot see: an outfit listed twice or missing from
    // the catalog, a group outside the three, a price of 0 or below. Empty when fine.
    std::vector<std::string> Validate(int outfitCount) const;

    static void Reflect(platform::RecordBuilder<OutfitShopData>& r);
};
