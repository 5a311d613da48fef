#include "platform/outside/RemoteConfig.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/outside/RemoteConfigStandIn.h"

namespace platform {

namespace {

constexpr size_t kMaxKeyLength = 256;
constexpr size_t kMaxEntries = 10000;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool RemoteConfigValue::BooleanValue(bool* valid) const {
    const std::string s = Lower(text_);
    if (valid) *valid = true;
    if (s == "true" || s == "1" || s == "yes" || s == "on") return true;
    if (s.empty() || s == "false" || s == "0" || s == "no" || s == "off") return false;
    if (valid) *valid = false;
    return false;
}

int64_t RemoteConfigValue::LongValue(bool* valid) const {
    if (valid) *valid = true;
    if (text_.empty()) return 0;
    const char* begin = text_.c_str();
    char* end = nullptr;
    errno = 0;
    const long long i = std::strtoll(begin, &end, 10);
    // strtoll skips leading white space and stops at the first foreign character, so both ends are
    // checked: " 60" and "60x" fail here. errno catches a number out of range, for which strtoll
    // returns the nearest limit.
    if (end != begin && *end == '\0' && errno == 0 &&
        !std::isspace(static_cast<unsigned char>(*begin)))
        return static_cast<int64_t>(i);
    // 60.0 or 6e1: a whole number in another spelling.
    for (char c : text_)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.' &&
            c != 'e' && c != 'E') {
            if (valid) *valid = false;
            return 0;
        }
    // Only digits, signs, points and exponents get this far, so strtod cannot take hex, inf or nan
    // spellings. For 6e1 the integer pass stopped at the e; this one reads 60.
    errno = 0;
    const double d = std::strtod(begin, &end);
    // 60.5 fails the floor test. The bound of 9.2e18 lies inside the 64-bit limit of about
    // 9.22e18, so the cast cannot overflow.
    if (end != begin && *end == '\0' && errno == 0 && std::isfinite(d) && d == std::floor(d) &&
        d >= -9.2e18 && d <= 9.2e18 && !std::isspace(static_cast<unsigned char>(*begin)))
        return static_cast<int64_t>(d);
    if (valid) *valid = false;
    return 0;
}

bool ParseRemoteConfigDocument(std::string_view bytes, RemoteConfigValues* out, std::string* error,
                               std::vector<std::string>* problems) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // The last argument turns exceptions off; bad input comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("expected a JSON object of settings");
    RemoteConfigValues values;
    auto problem = [&](std::string line) {
        if (problems) problems->push_back(std::move(line));
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        // Counts the entries kept so far, so entries left out do not use up the limit.
        if (values.size() >= kMaxEntries) {
            problem("more than " + std::to_string(kMaxEntries) + " settings: the rest is left out");
            break;
        }
        if (key.empty() || key.size() > kMaxKeyLength) {
            problem("a key that is empty or longer than " + std::to_string(kMaxKeyLength) +
                    " characters is left out");
            continue;
        }
        if (v.is_string()) {
            values.emplace(key, RemoteConfigValue(v.get<std::string>()));
        } else if (v.is_boolean()) {
            values.emplace(key, RemoteConfigValue(v.get<bool>() ? "true" : "false"));
        } else if (v.is_number_integer() || (v.is_number() && std::isfinite(v.get<double>()))) {
            // The dump keeps the spelling of the kind: 60 becomes "60" and 60.0 becomes "60.0",
            // which LongValue accepts in its second pass.
            values.emplace(key, RemoteConfigValue(v.dump()));
        } else {
            problem(key + ": expected a text, a number or a flag; left out");
        }
    }
    if (out) *out = std::move(values);
    return true;
}

namespace {
RemoteConfigService* g_installed = nullptr;
std::unique_ptr<RemoteConfigStandIn>& StandIn() {
    static std::unique_ptr<RemoteConfigStandIn> s;
    return s;
}
}  // namespace

RemoteConfigService& RemoteConfigService::DefaultInstance() {
    if (g_installed) return *g_installed;
    if (!StandIn()) StandIn() = std::make_unique<RemoteConfigStandIn>();
    return *StandIn();
}

void RemoteConfigService::SetInstanceForTests(RemoteConfigService* service) {
    g_installed = service;
    StandIn().reset();
}

}  // namespace platform
