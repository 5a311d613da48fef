#pragma once
// Sniper mode: with the rifle in hand the bot brings the scope up with the scope button,
// drags the zoomed view onto its target (the nearest living enemy in sight, or in a red-hat
// hunt the person wearing the red hat) and lifts for the one shot; then it waits for the
// scope button to come back, in cover where the area offers it. It owns the fight while the
// rifle is out.
#include "app/bot/BotAim.h"
#include "app/bot/BotSkill.h"
#include "platform/scene/Ref.h"

class CoverButtons;

namespace app {

class SniperSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Fight; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnSceneLoaded(Bot& bot, int buildIndex) override;

private:
    // The target's object and the point to aim at; false when none is in sight.
    bool FindTarget(platform::World& world, platform::Object** target, glm::vec3* point) const;
    // While the rifle recovers from a shot it ducks into cover, and comes out when the rifle
    // is ready (the scope button stays hidden in cover); true when it tapped a cover button.
    bool CoverBetweenShots(Bot& bot, platform::World& world, bool recovering);
    BotAim aim_;
    platform::Ref<CoverButtons> cover_;  // found once a scene
};

}  // namespace app
