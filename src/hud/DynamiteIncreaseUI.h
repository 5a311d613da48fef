#pragma once
// The dynamite refill offer: five more sticks for 70 diamonds, or for a watched rewarded ad.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

class DynamiteIncreaseUI : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Button> diamondBuy;
    platform::Ref<platform::Button> rvBuy;

    // Wires the two buttons, the first time it is enabled.
    void OnEnable() override;

    // Pays 70 diamonds for five sticks; with fewer diamonds only the click is felt.
    void IncreaseDynamiteWithDiamond();
    // Five sticks for a watched rewarded ad; with no ad ready only the click is felt.
    void IncreaseDynamiteWithRV();
    // Five more sticks, and the counter shows them.
    void Increase();

    static constexpr int kDiamondPrice = 70;
    static constexpr int kSticks = 5;

private:
    bool wired_ = false;
};
