/*
 * Sells a fixed number of dynamite sticks by two routes that meet in Increase. The diamond route
 * pays and grants at once, while the ad route grants only when the reward callback runs.
 */
#include "hud/DynamiteIncreaseUI.h"

#include "core/EventManager.h"
#include "economy/DiamondManager.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"
#include "services/AdMediationControl.h"
#include "weapons/WeaponController.h"

void DynamiteIncreaseUI::OnEnable() {
    // There is no matching unsubscribe, so the flag keeps a panel that is opened again from
    // subscribing twice, which would make one press buy twice.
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
    // The exact price is enough: 70 diamonds buy, 69 do not.
    if (!diamonds || DiamondManager::Diamond() < kDiamondPrice) return;
    diamonds->SpendGold(kDiamondPrice);
    Increase();
}

void DynamiteIncreaseUI::IncreaseDynamiteWithRV() {
    EventManager::OnButtonClick.Raise();
    AdMediationControl* ads = AdMediationControl::Instance();
    if (!ads || !ads->ISReadyRewarded()) return;
    // The reward can arrive after this object is destroyed, so the callback holds a reference and
    // checks it instead of using this.
    platform::Ref<DynamiteIncreaseUI> self(this);
    AdControl::RequestRewarded(
        [self] {
            if (DynamiteIncreaseUI* offer = self.Get()) offer->Increase();
        },
        nullptr);
}

void DynamiteIncreaseUI::Increase() {
    WeaponController* weapon = WeaponController::instance.Get();
    if (!weapon) return;
    weapon->DynamiteCount += kSticks;
    // The label is refreshed by hand after the count changes, for example from 2 to 7.
    weapon->DynamiteText();
}

RAILSHOT_COMPONENT(DynamiteIncreaseUI) {
    t.Field("diamondBuy", &DynamiteIncreaseUI::diamondBuy)
        .Field("rvBuy", &DynamiteIncreaseUI::rvBuy);
    t.Op("IncreaseDynamiteWithDiamond", &DynamiteIncreaseUI::IncreaseDynamiteWithDiamond)
        .Op("IncreaseDynamiteWithRV", &DynamiteIncreaseUI::IncreaseDynamiteWithRV)
        .Op("Increase", &DynamiteIncreaseUI::Increase);
}
