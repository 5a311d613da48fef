#pragma once
// One gun of the shop's carousel: its image and name, and markers for its state: locked (with
// its ad progress when ads earn it), owned with upgrades left, selected, centred.
#include <memory>

#include "economy/GunShopData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "weapons/WeaponData.h"

class GunMarketView : public platform::Component {
public:
    // Scene data (the view template's parts).
    platform::Ref<platform::Image> _gunIcon;
    platform::Ref<platform::Object> _upgradeIcon;    // can still be upgraded
    platform::Ref<platform::Object> _rwIcon;         // earned by watching ads
    platform::Ref<platform::Object> _selectedImage;  // shown while centred
    platform::Ref<platform::Object> _check;          // the selected gun
    platform::Ref<platform::Object> _lock;           // not owned
    platform::Ref<platform::Text> _rwCount;          // watched / needed
    platform::Ref<platform::Text> _weaponName;

    platform::Ref<platform::Carousel> _carousel;  // found among the parents
    std::shared_ptr<const WeaponData> _data;
    GunShopModel gunShopModel;

    void SetGunInfo(const GunShopModel& model);
    void StateControl();
    // The carousel's selection listener.
    void SelectedControl(platform::Object* item);

    const Weapon& Gun() const;
    // Owned: bought, free (an empty buy list) or owned from the start (buy type 3).
    bool IsOwned() const;

    void OnDestroy() override;

    // The stored count of ads watched toward a gun ("RevolverRW").
    static int WatchedCount(WeaponType type);
    static void SetWatchedCount(WeaponType type, int count);

private:
    void InitDatas();
};
