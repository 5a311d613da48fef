/*
 * Gives the time in whole UTC seconds and converts it to and from ISO 8601 text. A time set for
 * tests replaces the system clock in UtcNowSeconds; the conversions depend on their arguments
 * alone.
 */
#include "platform/outside/DeviceClock.h"

#include <chrono>
#include <cstdio>

namespace platform {

namespace {
std::optional<int64_t>& Fixed() {
    static std::optional<int64_t> fixed;
    return fixed;
}

// Reads exactly n digits from `at`. Signs and spaces are refused, and *out is written only on
// success.
bool Digits(std::string_view s, size_t at, size_t n, int* out) {
    if (at + n > s.size()) return false;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
}
}  // namespace

int64_t DeviceClock::UtcNowSeconds() {
    if (Fixed()) return *Fixed();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void DeviceClock::SetForTests(std::optional<int64_t> utcSeconds) {
    Fixed() = utcSeconds;
}

std::string DeviceClock::FormatIso8601(int64_t utcSeconds) {
    using namespace std::chrono;
    const sys_seconds t{seconds{utcSeconds}};
    // Rounds down and not towards zero, so the time of day is not negative before 1970: -1 gives
    // 1969-12-31T23:59:59Z.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

bool DeviceClock::ParseIso8601(std::string_view s, int64_t* utcSeconds) {
    int y, mo, d, h, mi, se;
    // 19 characters of date and time plus at least one for the zone. The length is tested first,
    // so the indexing after it stays in range.
    if (s.size() < 20 || !Digits(s, 0, 4, &y) || s[4] != '-' || !Digits(s, 5, 2, &mo) ||
        s[7] != '-' || !Digits(s, 8, 2, &d) || s[10] != 'T' || !Digits(s, 11, 2, &h) ||
        s[13] != ':' || !Digits(s, 14, 2, &mi) || s[16] != ':' || !Digits(s, 17, 2, &se))
        return false;
    size_t at = 19;
    if (at < s.size() && s[at] == '.') {
        ++at;
        const size_t first = at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
        // A dot needs at least one digit after it.
        if (at == first) return false;
    }
    const std::string_view zone = s.substr(at);
    // The zone must be all that is left, so trailing text or an offset such as "+02:00" fails.
    if (zone != "Z" && zone != "+00:00") return false;
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                             day{static_cast<unsigned>(d)}};
    if (y < 1970 || !ymd.ok() || h > 23 || mi > 59 || se > 59) return false;
    // Example: 1970-01-02T00:00:01Z is one day and one second, 86401.
    const sys_seconds t = sys_days{ymd} + hours{h} + minutes{mi} + seconds{se};
    *utcSeconds = t.time_since_epoch().count();
    return true;
}

}  // namespace platform
