#include "app/GameHooks.h"

#include <cstdio>

#include "app/Trace.h"
#include "app/Validator.h"
#include "core/EventManager.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"

namespace app {

namespace {
Trace* g_trace = nullptr;
void TraceRaise(const char* name, bool hasArg, int arg) {
    if (g_trace) g_trace->Event(name, hasArg, arg);
}
}  // namespace

void InstallTraceObserver(Trace* trace) {
    g_trace = trace;
    EventManager::SetRaiseObserver(trace ? &TraceRaise : nullptr);
}

bool LocateUi(const std::string& path, glm::vec2* centre) {
    platform::World* world = platform::World::Current();
    return world && platform::UiScreenCenter(world->Find(path), centre);
}

int RunValidator(const Options&) { return RunValidation(); }

bool AutoplayAvailable() { return false; }

}  // namespace app
