#pragma once
// One thing the bot knows how to do as a player (see Bot.h). A skill looks at the screen and
// the game's state each frame of its phase and, when it has something to do, uses the bot's
// hand and returns true; the skills after it wait for the next frame.
#include <cctype>
#include <string>

namespace platform {
class World;
class Object;
}  // namespace platform

namespace app {

class Bot;

enum class BotPhase {
    Always,    // before anything else: forms and ads that cover the game
    LevelEnd,  // the level has ended: its panels
    Menu,      // in a level scene before the level starts: the menu, shops, offers
    Fight,     // the level is on
};

class BotSkill {
public:
    virtual ~BotSkill() = default;
    virtual BotPhase Phase() const = 0;
    // True when it took this frame.
    virtual bool Step(Bot& bot, platform::World& world) = 0;
    virtual void OnSceneLoaded(Bot&, int /*buildIndex*/) {}
    virtual void OnBusEvent(Bot&, const char* /*name*/) {}
};

// True when the object or one of its parents has `word` (lower case) in its name.
bool NameHas(const platform::Object* o, const char* word);

}  // namespace app
