/*
 * Writes the centred outfit's health into a label each time the carousel selects an item,
 * listening only while the component is enabled.
 */
#include "outfits/OutfitShopItemInfo.h"

#include "economy/GunShopWeaponInfo.h"
#include "outfits/OutfitMarketView.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(OutfitShopItemInfo) {
    t.Field("_carousel", &OutfitShopItemInfo::_carousel)
        .Field("_health", &OutfitShopItemInfo::_health);
}

// Paired with OnDisable, so closing and reopening the panel leaves a single subscription.
void OutfitShopItemInfo::OnEnable() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Subscribe(this, &OutfitShopItemInfo::ShowInfo);
}

void OutfitShopItemInfo::OnDisable() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Unsubscribe(this, &OutfitShopItemInfo::ShowInfo);
}

void OutfitShopItemInfo::ShowInfo(platform::Object* item) {
    auto* view = item ? item->GetComponent<OutfitMarketView>() : nullptr;
    // An item without an outfit view leaves the previous text standing.
    if (!view) return;
    if (platform::Text* label = _health.Get())
        label->SetText(GunShopWeaponInfo::UpgradeText(view->GetOutfit().healthValue));
}
