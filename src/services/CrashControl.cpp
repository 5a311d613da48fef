#include "services/CrashControl.h"

#include "platform/scene/Log.h"
#include "services/CloudServicesManager.h"

namespace {
bool g_reporting = false;
}  // namespace

std::string CrashControl::TruncateToString(std::string_view value, int maxLength) {
    if (maxLength <= 0) return {};
    size_t end = 0;
    for (int n = 0; end < value.size() && n < maxLength; ++n) {
        ++end;  // past the lead byte, then past its continuation bytes
        while (end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(value.substr(0, end));
}

void CrashControl::CrashWarning(const std::string& message) {
    // A report that fails would report its own failure, and that one its own: one level only.
    if (g_reporting) {
        platform::Log::Debug("crash report failed: " + message);
        return;
    }
    g_reporting = true;
    CloudServicesManager::SendEvent("Crash_" + TruncateToString(message, kMessageLength), "-1");
    g_reporting = false;
}
