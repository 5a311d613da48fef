#pragma once
// The offers around a level, taken as a player would: the lent gun at the level's start (tried
// when it hits harder than the bot's own and the ad can be watched), the spin on the win panel
// (stopped on its best segment), the level-end chest (the middle bag for free, one bag more for
// an ad, then no thanks) and the level-end gun shop (a gun that beats the bot's own, if a wallet
// pays for it, else no thanks). These panels cover the game, so the skill goes before the end
// panel's and the fight's.
#include "app/bot/BotSkill.h"

namespace app {

class OffersSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Always; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnSceneLoaded(Bot& bot, int buildIndex) override;

private:
    bool TryGun(Bot& bot, platform::World& world);
    bool Chest(Bot& bot, platform::World& world);
    bool Shop(Bot& bot, platform::World& world);
    bool Spin(Bot& bot, platform::World& world);
    bool WaitForChest(Bot& bot, platform::World& world);
    bool WaitForLentGun(Bot& bot);
    bool spinTried_ = false;
    int chestAds_ = 0;
    double chestWaitUntil_ = 0;  // real time
    double startWaitUntil_ = 0;
    static constexpr double kAdWait = 5.0;  // seconds an offer's ad is given to load
};

}  // namespace app
