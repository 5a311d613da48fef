#pragma once
// The low-health offer (100 health for gold) stops the game until it is answered: the bot
// buys the health when that leaves half its gold or more for guns, as a player about to lose
// the level would, and says no thanks otherwise.
#include "app/bot/BotSkill.h"

namespace app {

class HealthOfferSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Always; }
    bool Step(Bot& bot, platform::World& world) override;
};

}  // namespace app
