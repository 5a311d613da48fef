#pragma once
// Whether the device is in the custom privacy region (US: California or Virginia), asked once
// per install of an IP-geolocation service (the setting "geolocation.url") and then kept
// under "com.kovo.isCustomGdprRegion" (-1 not yet known, 1 custom, 0 not).
//
// The question never holds up a frame: until the answer comes (or if the request fails) the
// region counts as not custom. An answer is stored at once for the next launches and used
// from then on; a failure is logged and asked again at the next launch.
#include <optional>
#include <string>
#include <string_view>

class GdprUtilities {
public:
    static constexpr const char* kRegionKey = "com.kovo.isCustomGdprRegion";

    // What the geolocation reply tells.
    struct IPInfo {
        std::string country;
        std::string region;
    };

    static bool IsCustomGdprRegion();
    // Asks the geolocation service (unless a question is already out).
    static void SetCustomGdprRegion();
    // The question is out and unanswered.
    static bool IsRequestPending() { return _isRequestPending; }

    // Reads a geolocation reply: a JSON object whose "country" and "region" are texts (other
    // members are ignored). False with the reason otherwise. A pure function of its input.
    static bool ParseIPInfo(std::string_view bytes, IPInfo* out, std::string* error);
    // Exactly "US" with "California" or "Virginia".
    static bool IsCustomRegion(const IPInfo& info);

    static void ResetForTests();

private:
    static inline std::optional<bool> _isCustomGdprRegion;
    static inline bool _isRequestPending = false;
};
