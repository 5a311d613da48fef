#include "levelend/LevelEndClaim.h"

#include "core/LevelData.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/RewardedReady.h"
#include "levelend/LevelEndGold.h"
#include "platform/scene/Registry.h"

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
    // Not yet: with the ad service in the scene the button follows its readiness and its load
    // notification (RewardedLoadControl); without it the button keeps its scene-set state.
    const LevelInfo& level = LevelData::Load()->GetCurrentLevelInfo();
    _goldCount = level.gold;
    _diamondCount = level.diamond;
}

void LevelEndClaim::RewardedLoadControl(bool isLoaded) {
    if (paid_) return;
    if (platform::Button* b = _button.Get()) b->SetInteractable(isLoaded);
}

void LevelEndClaim::ShowRewarded() {
    if (paid_ || !RewardedAdReady()) return;
    if (platform::Button* b = _button.Get()) b->SetInteractable(false);
    // Not yet: the ad is requested here with SuccessRewarded and FailRewarded as callbacks.
}

void LevelEndClaim::SuccessRewarded() {
    // Pays once: a late second success (or one after a scene reload) pays nothing more.
    if (paid_) return;
    paid_ = true;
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
