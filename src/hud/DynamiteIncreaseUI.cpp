#include "hud/DynamiteIncreaseUI.h"

#include "core/EventManager.h"
#include "economy/DiamondManager.h"
#include "platform/scene/Registry.h"
#include "weapons/WeaponController.h"

namespace {
// The rewarded-ad service is not in the game yet: no ad is ever ready, so the ad button only
// gives its click. This becomes AdMediationControl::Instance() && ...->ISReadyRewarded() when
// the ads land.
bool RewardedAdReady() {
    return false;
}
}  // namespace

void DynamiteIncreaseUI::OnEnable() {
    if (wired_) return;
    wired_ = true;
    if (platform::Button* b = diamondBuy.Get())
        b->onClick.Subscribe(this, &DynamiteIncreaseUI::IncreaseDynamiteWithDiamond);
    if (platform::Button* b = rvBuy.Get())
        b->onClick.Subscribe(this, &DynamiteIncreaseUI::IncreaseDynamiteWithRV);
}

void DynamiteIncreaseUI::IncreaseDynamiteWithDiamond() {
    EventManager::OnButtonClick.Raise();
    DiamondManager* diamonds = DiamondManager::Instance();
    if (!diamonds || DiamondManager::Diamond() < kDiamondPrice) return;
    diamonds->SpendGold(kDiamondPrice);
    Increase();
}

void DynamiteIncreaseUI::IncreaseDynamiteWithRV() {
    EventManager::OnButtonClick.Raise();
    if (!RewardedAdReady()) return;
    // With the ads in: AdControl.OnShowRewarded(Increase, no failure action). Until then no
    // ad is ever ready, so nothing is requested.
}

void DynamiteIncreaseUI::Increase() {
    WeaponController* weapon = WeaponController::instance.Get();
    if (!weapon) return;
    weapon->DynamiteCount += kSticks;
    weapon->DynamiteText();
}

RAILSHOT_COMPONENT(DynamiteIncreaseUI) {
    t.Field("diamondBuy", &DynamiteIncreaseUI::diamondBuy)
        .Field("rvBuy", &DynamiteIncreaseUI::rvBuy);
    t.Op("IncreaseDynamiteWithDiamond", &DynamiteIncreaseUI::IncreaseDynamiteWithDiamond)
        .Op("IncreaseDynamiteWithRV", &DynamiteIncreaseUI::IncreaseDynamiteWithRV)
        .Op("Increase", &DynamiteIncreaseUI::Increase);
}
