/*
 * Pays the daily gold: InitValues sets the amount before the base class's own set-up runs, and
 * TakeBonus pays it only if StartClaim lets the claim through.
 */
#include "daily/DailyFreeGold.h"

#include "economy/GoldManager.h"
#include "platform/scene/Registry.h"
#include "services/CloudServicesManager.h"

RAILSHOT_COMPONENT(DailyFreeGold) {
    t.Base<DailyBonusControl>();
    t.Field("_goldUI", &DailyFreeGold::_goldUI);
}

void DailyFreeGold::InitValues() {
    _amount = kAmount;
    DailyBonusControl::InitValues();
}

void DailyFreeGold::TakeBonus() {
    if (!StartClaim()) return;
    if (GoldManager* gold = GoldManager::Instance()) {
        gold->EarnGoldWithBuy(_amount);
        gold->SetCoinUIs(_goldUI.Get(), 10, false, true);
    }
    CloudServicesManager::SendEvent("Daily_Free_Money", "dailyFreeMoney");
}
