#pragma once
// A boss fight is on: shoot what the boss's pattern asks for (the balloons it hangs from, the
// armour plates over its body, else its hit points), and duck into cover while a telegraphed
// attack comes (a shot being levelled, a slam or a quake, fire gathering over the stop). Bottles
// in the air and the men a boss calls up are left to FightSkill, which comes after it.
#include <glm/glm.hpp>

#include "app/bot/BotSkill.h"
#include "platform/scene/Ref.h"

class BossController;

namespace app {

class BossSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Fight; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnSceneLoaded(Bot& bot, int buildIndex) override;
    void OnBusEvent(Bot& bot, const char* name) override;

private:
    // A telegraphed attack of the boss is under way: cover would save health.
    bool Threat(BossController* boss) const;
    bool Cover(platform::World& world, bool threat);
    // Where to shoot: a balloon, an armour plate or a hit point in sight.
    platform::Object* PickTarget(platform::World& world, BossController* boss, glm::vec3* point);
    bool InSight(const glm::vec3& point, const platform::Object* target,
                 const BossController* boss) const;
    // Something FightSkill deals with first: a bottle in the air or a living man.
    bool OthersFirst(platform::World& world) const;
    void Aim(platform::World& world, platform::Object* target, const glm::vec3& point);

    Bot* bot_ = nullptr;
    bool fighting_ = false;  // BossFightStart came in this scene
    platform::Ref<platform::Object> target_;
    glm::vec3 lastPoint_{0};
    double lastPointAt_ = -1;
    double heldSince_ = 0;
    double aimedSince_ = -1;
    double calmSince_ = -1;  // real time the last threat ended
};

}  // namespace app
