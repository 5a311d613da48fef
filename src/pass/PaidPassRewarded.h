#pragma once
// The double-with-an-ad button of a gold or diamond reward: a watched ad claims the reward at
// twice its amount.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

class PaidPassButton;

class PaidPassRewarded : public platform::Component {
public:
    platform::Ref<PaidPassButton> paidPassButton;
    platform::Ref<platform::Button> button;
    bool _isClaimed = false;
    bool _isClicked = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void RWControl(bool loaded);
    void ShowRewarded();
    void Claim();
    void FailRW();
};
