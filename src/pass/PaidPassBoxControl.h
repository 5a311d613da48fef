#pragma once
// One tier row of the season pass: its number, the lock over it while the tier is not
// reached, and its two reward buttons (free, premium).
#include <vector>

#include "pass/PaidPassData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

class PaidPassButton;
class PaidPassControl;

class PaidPassBoxControl : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> _handler;  // shown on reached tiers
    platform::Ref<platform::Text> _orderText;
    platform::Ref<platform::Text> _lockText;
    std::vector<platform::Ref<PaidPassButton>> _buttons;  // free, premium
    platform::Ref<platform::Object> _lockOverlay;         // over the row while locked

    const PaidPassBox* _passBox = nullptr;
    int _level = 0;  // the tier's number, from 1

    void SetButtons(const PaidPassBox* box);
    PaidPassButton* GetFreeButton() const;
    PaidPassControl* Panel() const;
};
