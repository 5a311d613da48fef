#pragma once
// The outfit shop's buttons for the centred outfit: buy with gold, buy with diamonds or watch
// ads (a locked outfit), select (an owned one). Outfits have no upgrades.
#include <memory>

#include "outfits/OutfitData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Text.h"

class OutfitMarketView;

class OutfitShopButtonsControl : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Carousel> _carousel;
    platform::Ref<platform::Button> _RWButton;
    platform::Ref<platform::Button> _diamondButton;
    platform::Ref<platform::Button> _goldButton;
    platform::Ref<platform::Button> _selectButton;
    platform::Ref<platform::Button> _upgradeButton;  // never shown: outfits have no levels
    platform::Ref<platform::Text> _goldText;
    platform::Ref<platform::Text> _diamondText;
    platform::Ref<platform::Text> _selectText;
    platform::Ref<platform::Text> _watchedRWCount;

    std::shared_ptr<const OutfitData> _outfitData;
    platform::Ref<OutfitMarketView> _outfitMarketView;  // the centred outfit's view

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The carousel's selection listener: shows the buttons that fit the centred outfit.
    void StateControl(platform::Object* item);
    // The ad load notification's listener.
    void RewardedControl(bool loaded);

    void GoldWeapon();
    void DiamondWeapon();
    void RWWeapon();
    void SelectWeapon();
    void UpgradeWeapon() {}
    // Scrolls the carousel to the centred outfit again, which refreshes every view and button.
    void SetScrollTo();

    // A watched ad counts toward the outfit; the last one its price needs buys it.
    void EarnRewarded(OutfitType type);

    static constexpr const char* kSelectedText = "已选择";
    static constexpr const char* kSelectText = "选择";
};
