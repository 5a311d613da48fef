#pragma once
// Between levels, after the gun shop: claim the daily gold (and the ad diamonds when an ad is
// ready), claim every season-pass reward of the tiers reached, and buy the outfit with the
// most health the wallets pay for, if it beats the one worn; all through taps.
#include "app/bot/BotSkill.h"

namespace app {

class RewardsSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Menu; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnSceneLoaded(Bot& bot, int buildIndex) override;

private:
    enum class Stage { Daily, Pass, Outfit, Done };
    bool Daily(Bot& bot, platform::World& world);
    bool Pass(Bot& bot, platform::World& world);
    bool Outfit(Bot& bot, platform::World& world);
    // Taps the panel's close button; the stage is over.
    bool Close(Bot& bot, platform::World& world, platform::Object* panel);

    Stage stage_ = Stage::Daily;
    bool opened_ = false;
    int steps_ = 0;
};

}  // namespace app
