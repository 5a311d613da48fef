/*
 * Finds out whether the device is in the custom region from three sources in turn: the value in
 * memory, the stored one, then a web request. The first question with nothing stored sends the
 * request; the reply's callback parses the body, fills the memory value and stores it. All state
 * is static, so the callback needs no object to be alive.
 */
#include "services/GdprUtilities.h"

#include <nlohmann/json.hpp>

#include "platform/outside/Http.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"
#include "platform/storage/Prefs.h"

bool GdprUtilities::IsCustomGdprRegion() {
    if (_isCustomGdprRegion) return *_isCustomGdprRegion;
    const int stored = platform::PrefsStore::GetInt(kRegionKey, -1);
    if (stored == -1) {
        SetCustomGdprRegion();
        // Still empty while the request is out, which reads as false; a failure inside the call
        // has already set false.
        return _isCustomGdprRegion.value_or(false);
    }
    // A stored value other than 1 counts as not custom.
    _isCustomGdprRegion = stored == 1;
    return *_isCustomGdprRegion;
}

void GdprUtilities::SetCustomGdprRegion() {
    // IsCustomGdprRegion comes here on each call until the reply, so this check keeps it to one
    // request.
    if (_isRequestPending) return;
    auto fail = [](const std::string& message) {
        platform::Log::Error("Exception : " + message);
        // This launch only: nothing is stored, so the next launch asks again.
        _isCustomGdprRegion = false;
    };
    const std::string url = platform::ServiceSettings::GetString("geolocation.url");
    platform::HttpClient* http = platform::HttpClient::Of();
    if (url.empty() || !http) {
        fail(url.empty() ? "no geolocation address is configured (geolocation.url)"
                         : "no world to ask the geolocation service in");
        return;
    }
    // Set before the request goes out: if the callback ran inside Get, setting it afterwards would
    // leave it true and block later requests.
    _isRequestPending = true;
    http->Get(url, [fail](const platform::HttpResponse& r) {
        _isRequestPending = false;
        IPInfo info;
        std::string why;
        if (!r.ok) {
            fail("geolocation: " + r.error);
            return;
        }
        if (!ParseIPInfo(r.body, &info, &why)) {
            fail("geolocation: " + why);
            return;
        }
        const bool custom = IsCustomRegion(info);
        _isCustomGdprRegion = custom;
        // Saved at the end of this frame like any other change: the region is only a cached
        // answer (lost, the next launch asks again), not worth a frame that waits for the disk.
        platform::PrefsStore::SetInt(kRegionKey, custom ? 1 : 0);
    });
}

bool GdprUtilities::ParseIPInfo(std::string_view bytes, IPInfo* out, std::string* error) {
    auto failWith = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    // With exceptions switched off, malformed text gives a discarded value in place of a throw.
    nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return failWith("the reply is not a JSON object");
    auto country = j.find("country");
    auto region = j.find("region");
    if (country == j.end() || !country->is_string()) return failWith("the reply has no country");
    if (region == j.end() || !region->is_string()) return failWith("the reply has no region");
    if (out) *out = IPInfo{country->get<std::string>(), region->get<std::string>()};
    return true;
}

bool GdprUtilities::IsCustomRegion(const IPInfo& info) {
    return info.country == "US" && (info.region == "California" || info.region == "Virginia");
}

void GdprUtilities::ResetForTests() {
    _isCustomGdprRegion.reset();
    _isRequestPending = false;
}
