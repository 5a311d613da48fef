#pragma once
// Where the runner meets the game: the trace observer of the event bus, the UI lookup for
// scripted clicks, the content validator and the bot.
#include <string>

#include <glm/glm.hpp>

#include "app/Options.h"

namespace app {

class Trace;
class Bot;

// Routes every raise of the game's event bus into the trace and the bot (nullptr for
// neither; either may be null).
void InstallBusObserver(Trace* trace, Bot* bot);
// The screen centre of the UI element at an object path.
bool LocateUi(const std::string& path, glm::vec2* centre);
// railshot --validate
int RunValidator(const Options& options);

}  // namespace app
