/*
 * Works out whether the outfit badge should show. Start loads the shop list and the ownership
 * data, then lets the base class begin polling. Check compares the prices of unowned outfits with
 * the current balances, using the price rule of WeaponNotification.
 */
#include "menu/OutfitNotification.h"

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "menu/WeaponNotification.h"
#include "outfits/OutfitData.h"
#include "outfits/OutfitShopData.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(OutfitNotification) {
    t.Base<MenuNotification>();
}

void OutfitNotification::Start() {
    _outfitShop = OutfitShopData::Load();
    _outfitData = OutfitData::Load();
    // Comes last so the data is in place before polling begins; without it no periodic check would
    // run.
    MenuNotification::Start();
}

bool OutfitNotification::AnyAffordable(const OutfitShopData& shop, const OutfitData& outfits,
                                       float gold, float diamond) {
    for (const OutfitShopModel& item : shop.outfits) {
        if (outfits.GetOutfit(item.outfitType).IsBoughtOutfit()) continue;
        if (WeaponNotification::Affordable(item.buyTypes, gold, diamond)) return true;
    }
    return false;
}

std::optional<bool> OutfitNotification::Check() {
    // False rather than an empty answer, so missing data hides the badge.
    if (!_outfitShop || !_outfitData) return false;
    return AnyAffordable(*_outfitShop, *_outfitData, static_cast<float>(GoldManager::Gold()),
                         static_cast<float>(DiamondManager::Diamond()));
}
