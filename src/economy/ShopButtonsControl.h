#pragma once
// What the gun shop's and the outfit shop's buttons have in common: the carousel whose centred
// item they serve, the price buttons of a locked item (gold, diamonds, ads to watch) with their
// labels, the select button of an owned one, and the ad-ready listener that keeps the ad
// button pressable only while an ad can play. Each shop adds what its items need.
#include <vector>

#include "economy/BuyModel.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Text.h"

class ShopButtonsControl : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Carousel> _carousel;
    platform::Ref<platform::Button> _RWButton;
    platform::Ref<platform::Button> _diamondButton;
    platform::Ref<platform::Button> _goldButton;
    platform::Ref<platform::Button> _selectButton;
    platform::Ref<platform::Button> _upgradeButton;
    platform::Ref<platform::Text> _goldText;
    platform::Ref<platform::Text> _diamondText;
    platform::Ref<platform::Text> _selectText;
    platform::Ref<platform::Text> _watchedRWCount;

    void OnEnable() override;
    void OnDisable() override;

    // The carousel's selection listener: shows the buttons that fit the centred item.
    virtual void StateControl(platform::Object* item) = 0;
    // The ad load notification's listener.
    void RewardedControl(bool loaded);

    static constexpr const char* kSelectedText = "已选择";
    static constexpr const char* kSelectText = "选择";

protected:
    // Hides the price buttons, the upgrade and the select button.
    void HideButtons();
    // A locked item: one button for each way its buy list offers, pressable when the wallet
    // holds the price (the ad button while an ad is ready); `watched` ads count toward it.
    void ShowPrices(const std::vector<BuyModel>& buyTypes, int watched);
    // An owned item: the select button, which reads "已选择" and cannot be pressed on the
    // item in use.
    void ShowSelect(bool inUse);
    // Scrolls the carousel to `item` again, which refreshes every view and button.
    void ScrollTo(platform::Object* item);
    static void ShowButton(const platform::Ref<platform::Button>& b, bool shown);
    static void SetLabel(const platform::Ref<platform::Text>& t, const std::string& text);
    static void Interactable(const platform::Ref<platform::Button>& b, bool on);
};
