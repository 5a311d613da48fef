/*
 * Pays the current mission's reward shortly after the component is enabled. OnEnable fixes the
 * amount and the label, then Payout waits and calls Pay. The diamond class overrides only Amount
 * and Pay, so both currencies share the same timing.
 */
#include "missions/MissionLevelEndGold.h"

#include <algorithm>

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "levelend/LevelEndGold.h"
#include "missions/MissionData.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(MissionLevelEndGold) {
    t.Field("_delay", &MissionLevelEndGold::_delay)
        .Field("_text", &MissionLevelEndGold::_text)
        .Field("_goldIcon", &MissionLevelEndGold::_goldIcon);
}

RAILSHOT_COMPONENT(MissionLevelEndDiamond) {
    t.Base<MissionLevelEndGold>();
}

int MissionLevelEndGold::GoldIcons(int amount) {
    return LevelEndGold::IconCount(amount);
}

int MissionLevelEndGold::DiamondIcons(int amount) {
    // One icon per 7 diamonds, held within 2 to 20: 10 gives 2, 70 gives 10, 200 gives 20, and a
    // negative amount counts as 0 and gives 2.
    return std::min(std::max(2, std::max(amount, 0) / 7), 20);
}

int MissionLevelEndGold::Amount(const MissionModel& mission) const {
    return mission.GetGold();
}

int MissionLevelEndDiamond::Amount(const MissionModel& mission) const {
    return mission.GetDiamond();
}

void MissionLevelEndGold::OnEnable() {
    auto data = MissionData::Load();
    // Amount is virtual, and its result is kept so that the label and the later payment agree.
    _count = Amount(data->GetMissionInfo(data->PlayingLevel()));
    if (platform::Text* t = _text.Get()) t->SetText(std::to_string(_count));
    StartRoutine(Payout());
}

platform::Routine MissionLevelEndGold::Payout() {
    // Real time: the payout comes even while the game's time stands still.
    co_await platform::WaitRealtime(_delay);
    Pay();
}

void MissionLevelEndGold::Pay() {
    GoldManager* wallet = GoldManager::Instance();
    if (!wallet) return;
    wallet->EarnGoldWithBuy(_count);
    wallet->SetCoinUIs(_goldIcon.Get(), GoldIcons(_count), false, true);
}

void MissionLevelEndDiamond::Pay() {
    DiamondManager* wallet = DiamondManager::Instance();
    if (!wallet) return;
    wallet->EarnGoldWithBuy(_count);
    wallet->SetCoinUIs(_goldIcon.Get(), DiamondIcons(_count), false, true);
}
