#pragma once
// The gun shop: one GunMarketView per gun of the shop list, in a carousel, the centred gun
// shown large, the filter toggles by gun group, a celebration on every upgrade.
#include <memory>
#include <vector>

#include "economy/GunShopData.h"
#include "economy/ShopManagerBase.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "weapons/WeaponData.h"

class GunMarketView;

class GunShopManager : public ShopManagerBase<WeaponData> {
public:
    // Scene data.
    platform::Ref<platform::Animator> _animator;  // the upgrade celebration (optional)
    // The All filter toggle: opening the shop shows every gun, so it is turned on again.
    platform::Ref<platform::Toggle> _allFilter;
    // The centred gun's name under the large picture (optional).
    platform::Ref<platform::Text> _itemName;

    std::shared_ptr<const GunShopData> _gunData;

    int SelectedItem() override;
    void SetItemIcon(platform::Object* item) override;
    void InitializeGuns() override;
    void SetFilter(int group) override;
    // The catalog's OnUpdateWeapon listener: plays the celebration.
    void UpdateWeapon(const Weapon* gun);

    void OnEnable() override;
    void OnDisable() override;

    // The item views, in list order (hidden ones included).
    std::vector<GunMarketView*> Views() const;

    // Opens and closes the shop panel (the main menu's shop button, the close button).
    void Open();
    void Close();

protected:
    void LoadData() override;
};
