#pragma once
// The device's wall clock, in whole seconds since 1970-01-01 00:00:00 UTC, and its stored
// form: ISO 8601 in UTC ("2026-12-25T10:00:00Z"), which reads back the same whatever the
// locale, the time zone or a daylight-saving change. Tests may set the clock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DeviceClock {
public:
    static int64_t UtcNowSeconds();
    // "2026-12-25T10:00:00Z".
    static std::string FormatIso8601(int64_t utcSeconds);
    // Reads exactly the form FormatIso8601 writes (a trailing "Z" or "+00:00", and a fraction
    // of a second, which is dropped, are accepted). False for anything else, including a date
    // that does not exist (2026-02-30) or a year outside 1970..9999.
    static bool ParseIso8601(std::string_view text, int64_t* utcSeconds);

    // A fixed clock for tests; nullopt goes back to the device's.
    static void SetForTests(std::optional<int64_t> utcSeconds);
};

}  // namespace platform
