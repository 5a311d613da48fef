/*
 * Reads the current level's reward when the panel is enabled, shows it at once and pays it after
 * the delay. Amount and Pay are virtual, so the diamond twin keeps the same timing and swaps only
 * the level field and the wallet.
 */
#include "levelend/LevelEndGold.h"

#include <algorithm>

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(LevelEndGold) {
    t.Field("_delay", &LevelEndGold::_delay)
        .Field("_text", &LevelEndGold::_text)
        .Field("_goldIcon", &LevelEndGold::_goldIcon);
}

RAILSHOT_COMPONENT(LevelEndDiamond) {
    t.Base<LevelEndGold>();
}

int LevelEndGold::IconCount(int amount) {
    // Raising the amount to 0 before the division gives negative payouts no icons. The division
    // drops the remainder: 6 gives 0, 50 gives 7, and 140 or more gives 20.
    return std::min(std::max(amount, 0) / 7, 20);
}

void LevelEndGold::OnEnable() {
    _count = Amount(LevelData::Load()->GetCurrentLevelInfo());
    if (platform::Text* t = _text.Get()) t->SetText(std::to_string(_count));
    StartRoutine(EarnGold());
}

platform::Routine LevelEndGold::EarnGold() {
    // Real time: the payout comes even while something holds the game's time still.
    co_await platform::WaitRealtime(_delay);
    Pay();
}

void LevelEndGold::Pay() {
    GoldManager* wallet = GoldManager::Instance();
    if (!wallet) return;
    wallet->EarnGoldWithBuy(_count);
    wallet->SetCoinUIs(_goldIcon.Get(), IconCount(_count), false, true);
}

void LevelEndDiamond::Pay() {
    DiamondManager* wallet = DiamondManager::Instance();
    if (!wallet) return;
    wallet->EarnGoldWithBuy(_count);
    wallet->SetCoinUIs(_goldIcon.Get(), IconCount(_count), false, true);
}
