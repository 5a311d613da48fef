/*
 * Turns the segment the arrow entered last into an extra reward, paid after a watched ad. Segments
 * arrive through the static OnSetPart in SetPart, which keeps the segment and refreshes the shown
 * amount. ShowRewarded stops the arrow and sends the request, whose answer lands in
 * SuccessRewarded or FailRewarded. asking_ covers the time between click and answer and paid_ the
 * time after the payout; both block further clicks.
 */
#include "levelend/SpinControl.h"

#include <algorithm>

#include "core/LevelData.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/RewardedReady.h"
#include "levelend/LevelEndGold.h"
#include "levelend/SpinPart.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(SpinControl) {
    t.Field("_claimButton", &SpinControl::_claimButton)
        .Field("_arrowAnim", &SpinControl::_arrowAnim)
        .Field("_goldIcon", &SpinControl::_goldIcon)
        .Field("_diamondIcon", &SpinControl::_diamondIcon)
        .Field("_spinPanel", &SpinControl::_spinPanel)
        .Field("_amountText", &SpinControl::_amountText);
    t.Op("ShowRewarded", &SpinControl::ShowRewarded);
}

namespace {
void Interactable(const platform::Ref<platform::Button>& b, bool on) {
    if (platform::Button* button = b.Get()) button->SetInteractable(on);
}
}  // namespace

void SpinControl::OnEnable() {
    // The notification is static, so listeners of an earlier spin are dropped here. Enabling a
    // second spin would likewise cut off the first.
    OnSetPart.Clear();
    OnSetPart.Subscribe(this, &SpinControl::SetPart);
    const LevelInfo& level = LevelData::Load()->GetCurrentLevelInfo();
    gold_ = level.gold;
    diamond_ = level.diamond;
    if (!RewardedAdReady() && !paid_) {
        if (platform::Object* p = _spinPanel.Get()) p->SetActive(false);
        Interactable(_claimButton, false);
    }
    if (platform::Button* b = _claimButton.Get()) {
        // Removing the handler first keeps a re-enabled panel at one subscription.
        b->onClick.Unsubscribe(this, &SpinControl::ShowRewarded);
        b->onClick.Subscribe(this, &SpinControl::ShowRewarded);
    }
    AdControl::OnLoadRewarded.Unsubscribe(this, &SpinControl::LoadRewardedControl);
    // A paid spin stays unsubscribed, so a newly loaded ad cannot unlock its button.
    if (!paid_) AdControl::OnLoadRewarded.Subscribe(this, &SpinControl::LoadRewardedControl);
    ShowAmount();
}

void SpinControl::OnDisable() {
    OnSetPart.Clear();
    AdControl::OnLoadRewarded.Unsubscribe(this, &SpinControl::LoadRewardedControl);
}

void SpinControl::LoadRewardedControl(bool) {
    // The click asks again whether an ad is ready; while one is on its way the arrow stays.
    if (paid_ || asking_) return;
    if (platform::Object* p = _spinPanel.Get()) p->SetActive(true);
    Interactable(_claimButton, true);
}

void SpinControl::SetPart(SpinPart* part) {
    _currentPart = part;
    ShowAmount();
}

int SpinControl::ExtraFactor() const {
    const SpinPart* part = _currentPart.Get();
    return part ? part->multiplier - 1 : 1;
}

void SpinControl::ShowAmount() {
    // With 120 gold and a multiplier of 3 the factor is 2 and the text reads "+240"; before any
    // segment is entered the factor is 1 and it reads "+120".
    if (platform::Text* t = _amountText.Get())
        t->SetText("+" + std::to_string(std::max(0, ExtraFactor()) * gold_));
}

void SpinControl::ShowRewarded() {
    if (paid_ || asking_) return;
    if (!RewardedAdReady()) {
        // The button stays locked until LoadRewardedControl unlocks it.
        Interactable(_claimButton, false);
        return;
    }
    asking_ = true;
    // The factor is computed at payout, not at the click, so the arrow has to stand still from
    // here on to keep the chosen segment.
    if (platform::Animator* a = _arrowAnim.Get()) a->SetEnabled(false);
    Interactable(_claimButton, false);
    const platform::Ref<SpinControl> self(this);
    AdControl::RequestRewarded(
        [self] {
            if (SpinControl* s = self.Get()) s->SuccessRewarded();
        },
        [self] {
            if (SpinControl* s = self.Get()) s->FailRewarded();
        });
}

void SpinControl::FailRewarded() {
    if (paid_) return;
    // Clearing the flag and restarting the arrow lets the player stop it again for another try.
    asking_ = false;
    if (platform::Animator* a = _arrowAnim.Get()) a->SetEnabled(true);
    Interactable(_claimButton, true);
}

void SpinControl::SuccessRewarded() {
    // One payout per win screen; the arrow stays stopped and the button locked.
    if (paid_) return;
    paid_ = true;
    asking_ = false;
    AdControl::OnLoadRewarded.Unsubscribe(this, &SpinControl::LoadRewardedControl);
    Interactable(_claimButton, false);
    const int m = ExtraFactor();
    if (DiamondManager* d = DiamondManager::Instance()) {
        d->EarnGoldWithBuy(m * diamond_);
        d->SetCoinUIs(_diamondIcon.Get(), LevelEndGold::IconCount(m * diamond_), false, true);
    }
    if (GoldManager* g = GoldManager::Instance()) {
        g->EarnGoldWithBuy(m * gold_);
        g->SetCoinUIs(_goldIcon.Get(), LevelEndGold::IconCount(m * gold_), false, true);
    }
}
