/*
 * Connects the event bus, the UI and the validator to the runner through free functions. The bus
 * observer is a plain function without a context argument, so the trace and the bot it feeds sit
 * in file-level pointers.
 */
#include "app/GameHooks.h"

#include <cstdio>

#include "app/bot/Bot.h"
#include "app/Trace.h"
#include "app/Validator.h"
#include "core/EventManager.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"

namespace app {

namespace {
Trace* g_trace = nullptr;
Bot* g_bot = nullptr;
void ObserveRaise(const char* name, bool hasArg, int arg) {
    if (g_trace) g_trace->Event(name, hasArg, arg);
    if (g_bot) g_bot->OnBusEvent(name);
}
}  // namespace

// Takes no ownership: both objects must outlive their installation, which ends with a further
// call. Two nulls remove the observer altogether.
void InstallBusObserver(Trace* trace, Bot* bot) {
    g_trace = trace;
    g_bot = bot;
    EventManager::SetRaiseObserver(trace || bot ? &ObserveRaise : nullptr);
}

bool LocateUi(const std::string& path, glm::vec2* centre) {
    platform::World* world = platform::World::Current();
    platform::Object* o = world ? world->Find(path) : nullptr;
    // Only elements a person could press: active, and laid out on a canvas.
    return o && o->ActiveInHierarchy() && platform::UiScreenCenter(o, centre);
}

int RunValidator(const Options&) { return RunValidation(); }

}  // namespace app
