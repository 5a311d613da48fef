#pragma once
// The gun shop's buttons for the centred gun: buy with gold, buy with diamonds or watch ads
// (a locked gun), select and upgrade (an owned gun).
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Text.h"
#include "weapons/WeaponData.h"

class GunMarketView;

class GunShopButtonsControl : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Carousel> _carousel;
    platform::Ref<platform::Button> _RWButton;
    platform::Ref<platform::Button> _diamondButton;
    platform::Ref<platform::Button> _goldButton;
    platform::Ref<platform::Button> _selectButton;
    platform::Ref<platform::Button> _upgradeButton;
    platform::Ref<platform::Object> _upgradeMax;  // shown at the top level
    platform::Ref<platform::Text> _goldText;
    platform::Ref<platform::Text> _diamondText;
    platform::Ref<platform::Text> _selectText;
    platform::Ref<platform::Text> _upgradeText;
    platform::Ref<platform::Text> _watchedRWCount;

    std::shared_ptr<const WeaponData> _weaponData;
    platform::Ref<GunMarketView> _gunMarketView;  // the centred gun's view

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The carousel's selection listener: shows the buttons that fit the centred gun.
    void StateControl(platform::Object* item);
    // The ad load notification's listener.
    void RewardedControl(bool loaded);

    void GoldWeapon();
    void DiamondWeapon();
    void RWWeapon();
    void SelectWeapon();
    void UpgradeWeapon();
    // Scrolls the carousel to the centred gun again, which refreshes every view and button.
    void SetScrollTo();

    // A watched ad counts toward the gun; the last one its price needs buys it.
    void EarnRewarded(WeaponType type);

    static constexpr const char* kSelectedText = "已选择";
    static constexpr const char* kSelectText = "选择";
};
