#pragma once
// The gun shop's buttons for the centred gun: buy with gold, buy with diamonds or watch ads
// (a locked gun), select and upgrade (an owned gun).
#include <memory>

#include "economy/ShopButtonsControl.h"
#include "weapons/WeaponData.h"

class GunMarketView;

class GunShopButtonsControl : public ShopButtonsControl {
public:
    // Scene data (and the shared buttons of ShopButtonsControl).
    platform::Ref<platform::Object> _upgradeMax;  // shown at the top level
    platform::Ref<platform::Text> _upgradeText;

    std::shared_ptr<const WeaponData> _weaponData;
    platform::Ref<GunMarketView> _gunMarketView;  // the centred gun's view

    void Awake() override;

    // Shows the buttons that fit the centred gun.
    void StateControl(platform::Object* item) override;

    void GoldWeapon();
    void DiamondWeapon();
    void RWWeapon();
    void SelectWeapon();
    void UpgradeWeapon();
    // Scrolls the carousel to the centred gun again, which refreshes every view and button.
    void SetScrollTo();

    // A watched ad counts toward the gun; the last one its price needs buys it.
    void EarnRewarded(WeaponType type);
};
