#pragma once
// The lessons and the menu's guidance, as a new player follows them: wherever a pointing hand
// taps (the menu's hand, a lesson's hand on a HUD button) the bot taps; where the swiping hand
// swipes over a carousel, it swipes the same way. When nothing moves on in the menu for a while
// (a panel open that nothing leads out of) it presses the back key.
#include <glm/glm.hpp>

#include "app/bot/BotSkill.h"

namespace app {

class TutorialSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Always; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnSceneLoaded(Bot& bot, int buildIndex) override;
    void OnBusEvent(Bot& bot, const char* name) override;

private:
    bool TapWhereHandPoints(Bot& bot, platform::World& world, platform::Object* target);
    bool Swipe(Bot& bot, platform::World& world, platform::Object* over, float way);
    bool BackWhenStuck(Bot& bot, platform::World& world);

    int swipeFrame_ = -1;  // frames into a swipe, -1 when none
    glm::vec2 swipeFrom_{0};
    float swipeWay_ = 1.f;
    bool reversed_ = false;  // swiping against the hand's way (it led to the list's end)
    double lastMove_ = 0;    // real time something last moved on in the menu
};

}  // namespace app
