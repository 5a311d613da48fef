#pragma once
// The centred gun's statistics: damage and magazine now, and what the next upgrade adds.
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Text.h"
#include "weapons/WeaponData.h"

class GunMarketView;

class GunShopWeaponInfo : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Carousel> _carousel;
    platform::Ref<platform::Text> _damageCurrent;
    platform::Ref<platform::Text> _damageUpgrade;
    platform::Ref<platform::Text> _bulletCountCurrent;
    platform::Ref<platform::Text> _bulletCountUpgrade;

    std::shared_ptr<const WeaponData> _weaponData;
    platform::Ref<GunMarketView> _gunMarketView;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The carousel's selection listener.
    void ShowInfo(platform::Object* item);

    // "+ 8": what the next level adds.
    static std::string UpgradeText(int gain);
};
