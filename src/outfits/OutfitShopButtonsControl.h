#pragma once
// The outfit shop's buttons for the centred outfit: buy with gold, buy with diamonds or watch
// ads (a locked outfit), select (an owned one). Outfits have no upgrades.
#include <memory>

#include "economy/ShopButtonsControl.h"
#include "outfits/OutfitData.h"

class OutfitMarketView;

// The upgrade button of the shared buttons is never shown: outfits have no levels.
class OutfitShopButtonsControl : public ShopButtonsControl {
public:
    std::shared_ptr<const OutfitData> _outfitData;
    platform::Ref<OutfitMarketView> _outfitMarketView;  // the centred outfit's view

    void Awake() override;

    // Shows the buttons that fit the centred outfit.
    void StateControl(platform::Object* item) override;

    void GoldWeapon();
    void DiamondWeapon();
    void RWWeapon();
    void SelectWeapon();
    void UpgradeWeapon() {}
    // Scrolls the carousel to the centred outfit again, which refreshes every view and button.
    void SetScrollTo();

    // A watched ad counts toward the outfit; the last one its price needs buys it.
    void EarnRewarded(OutfitType type);
};
