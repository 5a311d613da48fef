#pragma once
// The skills every run needs: the consent form, ads, the end panel and the start tap.
#include "app/bot/BotSkill.h"
#include "platform/scene/Ref.h"

namespace platform {
class ConsentFormView;
}

namespace app {

// Presses Accept on the consent form when one is up; it covers everything until answered.
class ConsentSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Always; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnSceneLoaded(Bot&, int) override { form_.Reset(); }

private:
    platform::Ref<platform::ConsentFormView> form_;  // the form found, while it lasts
};

// An ad on screen: hands off the game, wait it out and close it once it offers the close
// button.
class AdSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Always; }
    bool Step(Bot& bot, platform::World& world) override;

private:
    bool watching_ = false;
};

// The end panel's buttons, as a player sees them: claims what the panel pays (once: a player
// does not insist) and goes on; playing the level again is the last choice.
class PanelSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::LevelEnd; }
    bool Step(Bot& bot, platform::World& world) override;
    void OnBusEvent(Bot& bot, const char* name) override;

private:
    bool claimTried_ = false;
};

// The menu is up and nothing else to do there: tap the free screen to start the level.
class StartSkill : public BotSkill {
public:
    BotPhase Phase() const override { return BotPhase::Menu; }
    bool Step(Bot& bot, platform::World& world) override;
};

}  // namespace app
