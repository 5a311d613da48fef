/*
 * Runs the ad path to a doubled reward. ShowRewarded requests an ad, which ends in Claim or in
 * FailRW. _isClicked blocks a second request while one is under way and, as Claim leaves it set,
 * after the ad has been used; until then RWControl lets the button follow the ad's loaded state.
 */
#include "pass/PaidPassRewarded.h"

#include "economy/RewardedReady.h"
#include "pass/PaidPassButton.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(PaidPassRewarded) {
    t.Field("paidPassButton", &PaidPassRewarded::paidPassButton)
        .Field("button", &PaidPassRewarded::button);
    t.Op("ShowRewarded", &PaidPassRewarded::ShowRewarded);
}

void PaidPassRewarded::Awake() {
    if (platform::Button* b = button.Get())
        b->onClick.Subscribe(this, &PaidPassRewarded::ShowRewarded);
}

void PaidPassRewarded::OnDestroy() {
    if (platform::Button* b = button.Get())
        b->onClick.Unsubscribe(this, &PaidPassRewarded::ShowRewarded);
}

void PaidPassRewarded::OnEnable() {
    if (platform::Button* b = button.Get()) b->SetInteractable(RewardedAdReady() && !_isClicked);
    if (!_isClaimed) AdControl::OnLoadRewarded.Subscribe(this, &PaidPassRewarded::RWControl);
}

void PaidPassRewarded::OnDisable() {
    AdControl::OnLoadRewarded.Unsubscribe(this, &PaidPassRewarded::RWControl);
}

void PaidPassRewarded::RWControl(bool loaded) {
    if (_isClicked) return;
    if (platform::Button* b = button.Get()) b->SetInteractable(loaded);
}

void PaidPassRewarded::ShowRewarded() {
    if (!RewardedAdReady() || _isClicked) return;
    // Set before the request: if the ad failed at once, FailRW would clear the flag first, and
    // setting it afterwards would block the button for good.
    _isClicked = true;
    if (platform::Button* b = button.Get()) b->SetInteractable(false);
    // The ad can end after this component is gone, so the callbacks hold a Ref and test it instead
    // of capturing this.
    const platform::Ref<PaidPassRewarded> self(this);
    AdControl::RequestRewarded(
        [self] {
            if (PaidPassRewarded* r = self.Get()) r->Claim();
        },
        [self] {
            if (PaidPassRewarded* r = self.Get()) r->FailRW();
        });
}

void PaidPassRewarded::Claim() {
    AdControl::OnLoadRewarded.Unsubscribe(this, &PaidPassRewarded::RWControl);
    _isClaimed = true;
    // The reward may have been claimed by its own button while the ad ran; CanClaim is then false
    // and nothing is doubled or paid.
    if (PaidPassButton* reward = paidPassButton.Get(); reward && reward->CanClaim()) {
        // Twice the amount, for this claim only.
        reward->_paidPassModel.goldCount *= 2;
        if (platform::Text* t = reward->_amountText.Get())
            t->SetText(std::to_string(reward->_paidPassModel.goldCount));
        reward->Claim();
    }
    if (platform::Button* b = button.Get()) b->SetInteractable(false);
}

void PaidPassRewarded::FailRW() {
    _isClicked = false;
}
