// What the outside services send back: the remote settings document (and each of its values
// read as a flag and a 64-bit number), the stored consent state, the geolocation reply and the
// settings file. Any bytes are read by each; a reader that accepts its input must give a state
// that survives its own writer, and none may crash or report success with an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outside/Consent.h"
#include "platform/outside/RemoteConfig.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"
#include "services/GdprUtilities.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetPrintLevel(platform::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;

    platform::RemoteConfigValues values;
    std::vector<std::string> problems;
    if (platform::ParseRemoteConfigDocument(bytes, &values, &error, &problems)) {
        for (const auto& [key, value] : values) {
            bool valid = false;
            (void)value.BooleanValue(&valid);
            (void)value.LongValue(&valid);
        }
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }

    platform::ConsentState state;
    error.clear();
    if (platform::ParseConsentState(bytes, &state, &error)) {
        // What was read is written back and reads the same.
        platform::ConsentState again;
        if (!platform::ParseConsentState(platform::WriteConsentState(state), &again, &error))
            std::abort();
        if (again.status != state.status || again.answered != state.answered ||
            again.personalisedAds != state.personalisedAds)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }

    GdprUtilities::IPInfo info;
    error.clear();
    if (!GdprUtilities::ParseIPInfo(bytes, &info, &error) && error.empty()) std::abort();

    std::map<std::string, std::string> settings;
    error.clear();
    if (!platform::ServiceSettings::Parse(bytes, &settings, &error) && error.empty()) std::abort();
    return 0;
}
