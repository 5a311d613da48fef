#pragma once
// Between levels: open the main menu's gun shop, buy the best gun the wallets pay for (or
// upgrade the gun in hand), then close the shop, all through taps.
#include "app/bot/BotSkill.h"

namespace app {

class ShopSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Menu; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnSceneLoaded(Bot& bot, int buildIndex) override;

private:
    bool done_ = false;
    bool opened_ = false;
    int steps_ = 0;
};

}  // namespace app
