#pragma once
// The multiplier spin on the win screen: an arrow swings over the multiplier segments; the
// claim button stops it and asks for a rewarded ad; once the ad is watched the level's gold
// and diamonds are paid again times the stopped segment's multiplier minus one (the base
// reward itself is LevelEndGold's). The segment under the arrow is the one whose trigger the
// arrow entered last; there is no chance in it.
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class SpinPart;

class SpinControl : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Button> _claimButton;
    platform::Ref<platform::Animator> _arrowAnim;  // disabled, the arrow stands still
    platform::Ref<platform::Object> _goldIcon;     // where the icons fly from
    platform::Ref<platform::Object> _diamondIcon;
    platform::Ref<platform::Object> _spinPanel;
    // Optional: shows the gold the segment under the arrow would add ("+240").
    platform::Ref<platform::Text> _amountText;

    platform::Ref<SpinPart> _currentPart;  // none until the arrow enters a segment

    // The segment the arrow entered; a new, empty one each time a spin is enabled.
    static inline platform::Notification<SpinPart*> OnSetPart;

    void OnEnable() override;
    void OnDisable() override;

    void ShowRewarded();
    void SuccessRewarded();
    void FailRewarded();
    void LoadRewardedControl(bool loaded);
    void SetPart(SpinPart* part);

    // What a watched ad adds: the multiplier under the arrow minus one, 1 with none yet.
    int ExtraFactor() const;
    bool Paid() const { return paid_; }

private:
    void ShowAmount();
    int gold_ = 0;
    int diamond_ = 0;
    bool asking_ = false;  // an ad is on its way or on screen
    bool paid_ = false;
};
