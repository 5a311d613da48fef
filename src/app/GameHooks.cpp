#include "app/GameHooks.h"

#include <cstdio>

#include "app/Trace.h"
#include "platform/scene/World.h"

namespace app {

void InstallTraceObserver(Trace* trace) {
    // The game's event bus arrives with the game spine; until then there is nothing to trace
    // but scene loads.
    (void)trace;
}

bool LocateUi(const std::string& path, glm::vec2* centre) {
    (void)path;
    (void)centre;
    return false;
}

int RunValidator(const Options&) {
    std::fprintf(stderr, "railshot: --validate comes with the first chapter; it is not built yet\n");
    return 2;
}

bool AutoplayAvailable() { return false; }

}  // namespace app
