/*
 * Pays diamonds for a watched ad. A tap runs WatchAd, the ad's reward callback runs TakeBonus, and
 * StartClaim decides there whether anything is paid. InitValues starts the time counter and
 * listens for loaded ads, because ButtonUnlocked depends on one being ready.
 */
#include "daily/DailyRWDiamond.h"

#include "economy/DiamondManager.h"
#include "economy/RewardedReady.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"
#include "services/CloudServicesManager.h"

RAILSHOT_COMPONENT(DailyRWDiamond) {
    t.Base<DailyBonusControl>();
    t.Field("_diamondUI", &DailyRWDiamond::_diamondUI);
}

void DailyRWDiamond::Awake() {
    // The button asks for an ad; the ad's reward claims.
    if (platform::Button* b = _addButton.Get())
        b->onClick.Subscribe(this, &DailyRWDiamond::WatchAd);
}

void DailyRWDiamond::InitValues() {
    _amount = kAmount;
    StartTimeCounter();
    // Unsubscribing first keeps a repeated InitValues from adding a second subscription. OnDisable
    // must pass the same base-class pointer and method to remove it.
    AdControl::OnLoadRewarded.Unsubscribe(static_cast<DailyBonusControl*>(this),
                                          &DailyBonusControl::CheckRewardedLoaded);
    AdControl::OnLoadRewarded.Subscribe(static_cast<DailyBonusControl*>(this),
                                        &DailyBonusControl::CheckRewardedLoaded);
    SetUIInfo();
}

void DailyRWDiamond::OnDisable() {
    AdControl::OnLoadRewarded.Unsubscribe(static_cast<DailyBonusControl*>(this),
                                          &DailyBonusControl::CheckRewardedLoaded);
    DailyBonusControl::OnDisable();
}

bool DailyRWDiamond::ButtonUnlocked() const {
    return RewardedAdReady();
}

void DailyRWDiamond::WatchAd() {
    if (!RewardedAdReady() || Waiting()) return;
    // The screen may be gone when the ad ends, so the callback looks the object up through a Ref
    // instead of using a raw this.
    const platform::Ref<DailyRWDiamond> self(this);
    AdControl::RequestRewarded(
        [self] {
            if (DailyRWDiamond* d = self.Get()) d->TakeBonus();
        },
        {});
}

void DailyRWDiamond::TakeBonus() {
    if (!StartClaim()) return;
    if (DiamondManager* diamonds = DiamondManager::Instance()) {
        diamonds->EarnGoldWithBuy(_amount);
        diamonds->SetCoinUIs(_diamondUI.Get(), 10, false, true);
    }
    CloudServicesManager::SendEvent("Daily_Free_Money", "dailyFreeMoney");
}
