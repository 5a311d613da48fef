#pragma once
// The outfit shop: one OutfitMarketView per outfit of the shop list, in a carousel, the
// centred outfit shown large, the filter toggles by outfit group.
#include <memory>
#include <vector>

#include "economy/ShopManagerBase.h"
#include "outfits/OutfitData.h"
#include "outfits/OutfitShopData.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

class OutfitMarketView;

class OutfitShopManager : public ShopManagerBase<OutfitData> {
public:
    // Scene data.
    platform::Ref<platform::Toggle> _allFilter;  // turned on again at every opening
    platform::Ref<platform::Text> _itemName;     // the centred outfit's name (optional)
    platform::Ref<platform::Image> _itemSleeve;  // the large picture's sleeve (optional)

    std::shared_ptr<const OutfitShopData> _shopData;

    int SelectedItem() override;
    void SetItemIcon(platform::Object* item) override;
    void InitializeGuns() override;
    void SetFilter(int group) override;

    void OnEnable() override;

    // The item views, in list order (hidden ones included).
    std::vector<OutfitMarketView*> Views() const;

    // Opens and closes the shop panel (the main menu's outfit button, the close button).
    void Open();
    void Close();

protected:
    void LoadData() override;
};
