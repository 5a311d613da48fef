#include "services/CrashControl.h"

#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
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

void CrashControl::CrashError(const std::string& message) {
    platform::Time::SetTimeScale(0.f);
    CrashWarning(message);
    // The start-up scene, not the first-run cinematic: the cinematic's end completes a level,
    // which would skip one of the player's levels.
    platform::World* world = platform::World::Current();
    if (!world) return;
    // The new start takes the clock back once its scene is in.
    static constexpr uint64_t kResumeKey = 0x43726173;
    world->OnSceneLoaded.Unlisten(kResumeKey);
    world->OnSceneLoaded.Listen(
        [world](int) {
            platform::Time::SetTimeScale(1.f);
            world->OnSceneLoaded.Unlisten(kResumeKey);
        },
        kResumeKey);
    world->LoadScene(kRestartScene);
}
