#pragma once
// The win panel's multiplier bar: its label shows the extra amount for the zone the needle is
// in (the base amount times the zone's multiplier minus one); its button freezes that amount.
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class RewardedArea;

class WinRewardedControl : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Button> _rwButton;
    platform::Ref<platform::Text> _rwText;
    int _defaultMoney = 100;  // the base amount the multiplier scales

    int _count = 0;  // the selected multiplier minus one

    // A zone's multiplier and the zone that raised it.
    static inline platform::Notification<int, RewardedArea*> OnSetRewarded;

    void Start() override;
    void OnDisable() override;

    void SetCount(int multiplier, RewardedArea* zone);
    void OpenRewarded();
    // Pays nothing: the bar shows and freezes the amount only.
    void EarnGold() {}

private:
    bool listening_ = false;
};
