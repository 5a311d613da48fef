/*
 * Follows the zone notifications and turns each multiplier into an amount on the label. Start
 * subscribes, SetCount recomputes at each raise, and OpenRewarded or OnDisable ends the listening;
 * listening_ tells OnDisable whether there is still a subscription to drop.
 */
#include "levelend/WinRewardedControl.h"

#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(WinRewardedControl) {
    t.Field("_rwButton", &WinRewardedControl::_rwButton)
        .Field("_rwText", &WinRewardedControl::_rwText)
        .Field("_defaultMoney", &WinRewardedControl::_defaultMoney);
    t.Op("OpenRewarded", &WinRewardedControl::OpenRewarded)
        .Op("EarnGold", &WinRewardedControl::EarnGold);
}

void WinRewardedControl::Start() {
    if (platform::Text* t = _rwText.Get()) t->SetText(std::to_string(_defaultMoney));
    if (platform::Button* b = _rwButton.Get())
        b->onClick.Subscribe(this, &WinRewardedControl::OpenRewarded);
    OnSetRewarded.Subscribe(this, &WinRewardedControl::SetCount);
    listening_ = true;
}

void WinRewardedControl::OnDisable() {
    // Only its own listener goes: the zones keep theirs for as long as they live.
    if (listening_) OnSetRewarded.Unsubscribe(this, &WinRewardedControl::SetCount);
    listening_ = false;
}

// With a base of 100, multiplier 3 gives _count 2 and the label 200; multiplier 1 gives 0.
void WinRewardedControl::SetCount(int multiplier, RewardedArea*) {
    _count = multiplier - 1;
    if (platform::Text* t = _rwText.Get()) t->SetText(std::to_string(_defaultMoney * _count));
}

void WinRewardedControl::OpenRewarded() {
    if (platform::Button* b = _rwButton.Get()) b->SetInteractable(false);
    // Frozen: the needle moves on, the amount stays.
    OnSetRewarded.Unsubscribe(this, &WinRewardedControl::SetCount);
    listening_ = false;
    // With the listener gone, _count keeps the last zone's value, so this is the final amount.
    if (platform::Text* t = _rwText.Get()) t->SetText(std::to_string(_count * _defaultMoney));
}
