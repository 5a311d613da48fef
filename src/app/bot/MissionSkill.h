#pragma once
// --mission K: from the campaign's main menu the bot opens the mission map, taps mission K and
// plays it from the pop-up, then plays the mission as a player would: it shoots the practice
// targets, picks a box in the shell game (a guess: it does not know which one holds the
// prize) and shoots the person the briefing names in the crowd (the yellow coat). Enemy
// groups are the fight skill's, the red hat the sniper skill's. At the end panel it prints
// "result: win|fail mission=K stars=N t=S", claims the free reward once if an ad is ready
// and goes home; back at the menu the run is over.
#include <cstdint>
#include <vector>

#include "app/bot/BotAim.h"
#include "app/bot/BotSkill.h"
#include "platform/scene/Ref.h"

namespace app {

class MissionSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Always; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnSceneLoaded(Bot& bot, int buildIndex) override;

private:
    bool OpenFromMenu(Bot& bot, platform::World& world);
    bool EndPanel(Bot& bot, platform::World& world);
    bool Play(Bot& bot, platform::World& world);
    // The thing to shoot now and where; false when there is none.
    bool PickTarget(platform::World& world, platform::Object** target, glm::vec3* point);
    uint32_t NextRandom();

    enum class Stage { Menu, InMission, Told, Home };
    Stage stage_ = Stage::Menu;
    BotAim aim_;
    platform::Ref<platform::Object> box_;  // the shell-game box it picked
    uint32_t rng_ = 0;
    bool claimTried_ = false;
    int dragFrames_ = 0;  // scrolling the map: frames of the drag still to go
    float dragStep_ = 0;
};

}  // namespace app
