#pragma once
// Between levels: open the main menu's gun shop, buy the best gun the wallets pay for (or
// upgrade the gun in hand), then close the shop, all through taps. An owned gun stronger than
// the one in hand is taken up again; a new gun weaker than it is bought only with the diamonds
// to upgrade it to as strong in the same visit.
#include "app/bot/BotSkill.h"

namespace app {

class ShopSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Menu; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnSceneLoaded(Bot& bot, int buildIndex) override;

private:
    // Opens a new visit when the gun in hand changed since the shop was closed.
    bool AnotherLook();
    bool done_ = false;
    bool opened_ = false;
    int steps_ = 0;
    double floor_ = 0;   // worth of the strongest gun held in this shop visit
    int leftWith_ = -1;  // the gun in hand when the bot closed the shop
};

}  // namespace app
