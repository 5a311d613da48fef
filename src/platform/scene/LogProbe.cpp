/*
 * Registers Mark as a named operation, which stores the text first and then logs it.
 */
#include "platform/scene/LogProbe.h"

#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(LogProbe) { t.Op("Mark", &LogProbe::Mark); }

void LogProbe::Mark(const std::string& text) {
    marks.push_back(text);
    Log::Info("probe " + GetObject()->Path() + ": " + text);
}

}  // namespace platform
