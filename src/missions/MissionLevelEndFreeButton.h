#pragma once
// The mission win panel's claim-again button: after a watched rewarded ad it pays the
// mission's full diamonds and gold (not divided by the stars) once more, then stays off.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

class MissionLevelEndFreeButton : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> _goldIcon;
    platform::Ref<platform::Object> _diamondIcon;
    platform::Ref<platform::Button> _RWButton;

    void Start() override;
    void OnDisable() override;

    void RWControl(bool loaded);
    void ShowRewarded();
    void ClaimRW();
    void SetAgain();

private:
    bool paid_ = false;
};
