#include "levelend/LevelEndClaim.h"

#include "core/LevelData.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/RewardedReady.h"
#include "levelend/LevelEndGold.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(LevelEndClaim) {
    t.Field("_goldIcon", &LevelEndClaim::_goldIcon)
        .Field("_diamondIcon", &LevelEndClaim::_diamondIcon);
    t.Op("ShowRewarded", &LevelEndClaim::ShowRewarded);
}

void LevelEndClaim::OnEnable() {
    _button = GetObject()->GetComponent<platform::Button>();
    if (platform::Button* b = _button.Get()) {
        b->onClick.Unsubscribe(this, &LevelEndClaim::ShowRewarded);
        b->onClick.Subscribe(this, &LevelEndClaim::ShowRewarded);
    }
    // With the ad service in the scene the button follows its readiness and its load
    // notification; without it the button keeps its scene-set state.
    if (platform::Button* b = _button.Get(); b && AdMediationControl::Instance() && !paid_)
        b->SetInteractable(RewardedAdReady());
    AdControl::OnLoadRewarded.Unsubscribe(this, &LevelEndClaim::RewardedLoadControl);
    AdControl::OnLoadRewarded.Subscribe(this, &LevelEndClaim::RewardedLoadControl);
    const LevelInfo& level = LevelData::Load()->GetCurrentLevelInfo();
    _goldCount = level.gold;
    _diamondCount = level.diamond;
}

void LevelEndClaim::OnDisable() {
    AdControl::OnLoadRewarded.Unsubscribe(this, &LevelEndClaim::RewardedLoadControl);
}

void LevelEndClaim::RewardedLoadControl(bool isLoaded) {
    if (paid_) return;
    if (platform::Button* b = _button.Get()) b->SetInteractable(isLoaded);
}

void LevelEndClaim::ShowRewarded() {
    if (paid_ || !RewardedAdReady()) return;
    if (platform::Button* b = _button.Get()) b->SetInteractable(false);
    // The panel may be gone by the time the ad ends: the answer then pays nothing.
    const platform::Ref<LevelEndClaim> self(this);
    AdControl::RequestRewarded(
        [self] {
            if (LevelEndClaim* c = self.Get()) c->SuccessRewarded();
        },
        [self] {
            if (LevelEndClaim* c = self.Get()) c->FailRewarded();
        });
}

void LevelEndClaim::SuccessRewarded() {
    // Pays once: a late second success (or one after a scene reload) pays nothing more.
    if (paid_) return;
    paid_ = true;
    AdControl::OnLoadRewarded.Unsubscribe(this, &LevelEndClaim::RewardedLoadControl);
    if (platform::Button* b = _button.Get()) b->SetInteractable(false);
    if (DiamondManager* d = DiamondManager::Instance()) {
        d->EarnGoldWithBuy(_diamondCount);
        d->SetCoinUIs(_diamondIcon.Get(), LevelEndGold::IconCount(_diamondCount), false, true);
    }
    if (GoldManager* g = GoldManager::Instance()) {
        g->EarnGoldWithBuy(_goldCount);
        g->SetCoinUIs(_goldIcon.Get(), LevelEndGold::IconCount(_goldCount), false, true);
    }
}

void LevelEndClaim::FailRewarded() {
    if (paid_) return;
    if (platform::Button* b = _button.Get()) b->SetInteractable(true);
}
