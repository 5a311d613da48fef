#pragma once
// The win panel's claim-again button: after a watched rewarded ad it pays the level's gold and
// diamonds once more, then stays locked.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

class LevelEndClaim : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> _goldIcon;
    platform::Ref<platform::Object> _diamondIcon;

    platform::Ref<platform::Button> _button;  // its own, taken when enabled
    int _diamondCount = 0;
    int _goldCount = 0;

    void OnEnable() override;
    void OnDisable() override;

    void ShowRewarded();
    void SuccessRewarded();
    void FailRewarded();
    void RewardedLoadControl(bool isLoaded);

private:
    bool paid_ = false;
};
