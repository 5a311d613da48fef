#pragma once
// One reward of a tier: locked (tier not reached), claimable, or claimed for good. Claiming
// pays gold or diamonds through the wallets, or gives the item (a gun or outfit comes bought
// and selected); an item the player owns already pays its diamonds through the pop-up.
#include "pass/PaidPassData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class PaidPassBoxControl;
class PaidPassControl;
class PaidPassRewarded;

class PaidPassButton : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Image> _BG;
    platform::Ref<platform::Button> _button;
    std::string _activeSprite;
    std::string _lockSprite;
    platform::Color _activeColor{0.88f, 0.63f, 0.19f, 1.f};
    platform::Color _lockColor{0.23f, 0.16f, 0.11f, 1.f};
    platform::Ref<platform::Object> _gotIcon;  // claimed
    platform::Ref<platform::Text> _passName;
    platform::Ref<platform::Text> _amountText;  // what it pays (optional)
    platform::Ref<platform::Image> _passIcon;
    platform::Ref<platform::Object> _claimImage;    // claimable
    platform::Ref<PaidPassRewarded> _doubleButton;  // double with an ad (optional)

    // This panel's copy of the reward (a doubled amount lives here, not in the data).
    PaidPassModel _paidPassModel;
    bool hasModel = false;
    bool isActive = false;  // the tier is reached

    void Awake() override;
    void OnDestroy() override;

    void SetButton(const PaidPassModel& model);
    bool BoughtControl();
    bool IsLevelDown();
    void ChangeBGSprite(const std::string& background, const std::string& icon, bool active);
    void Claim();
    const PaidPassModel& GetPassModel() const { return _paidPassModel; }
    platform::Button* GetButton() const { return _button.Get(); }
    // Claimable now: reached and not claimed.
    bool CanClaim() const;
    // The amount shown: gold or diamonds for a currency reward, else the item's name.
    static std::string AmountText(const PaidPassModel& model);

private:
    PaidPassBoxControl* Box() const;
    PaidPassControl* Panel() const;
    void ShowDouble(bool shown);
};
