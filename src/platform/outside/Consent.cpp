#include "platform/outside/Consent.h"

#include <nlohmann/json.hpp>

#include "platform/outside/ConsentStandIn.h"

namespace platform {

std::string WriteConsentState(const ConsentState& s) {
    nlohmann::json j = {{"version", 1},
                        {"status", static_cast<int>(s.status)},
                        {"answered", s.answered},
                        {"personalisedAds", s.personalisedAds}};
    return j.dump();
}

bool ParseConsentState(std::string_view bytes, ConsentState* out, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    // The false turns exceptions off; malformed text gives a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || version->get<int64_t>() != 1)
        return fail("version is not 1");
    ConsentState s;
    auto status = j.find("status");
    if (status == j.end() || !status->is_number_integer()) return fail("status is not a number");
    const int64_t st = status->get<int64_t>();
    // Checked at 64 bits before the cast, so 4294967297 is refused and cannot wrap to 1.
    if (st < 0 || st > 3) return fail("status is not 0 to 3");
    s.status = static_cast<ConsentStatus>(st);
    // A missing flag keeps its default of false; only a wrong type is an error.
    auto flag = [&](const char* key, bool* v) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return false;
        *v = it->get<bool>();
        return true;
    };
    if (!flag("answered", &s.answered)) return fail("answered is not a flag");
    if (!flag("personalisedAds", &s.personalisedAds)) return fail("personalisedAds is not a flag");
    // Written last, so a failed parse leaves the caller's state untouched.
    if (out) *out = s;
    return true;
}

namespace {
ConsentPlatform* g_installed = nullptr;
std::unique_ptr<ConsentStandIn>& StandIn() {
    static std::unique_ptr<ConsentStandIn> s;
    return s;
}
}  // namespace

ConsentPlatform& ConsentPlatform::Instance() {
    if (g_installed) return *g_installed;
    if (!StandIn()) StandIn() = std::make_unique<ConsentStandIn>();
    return *StandIn();
}

void ConsentPlatform::SetInstanceForTests(ConsentPlatform* platform) {
    g_installed = platform;
    StandIn().reset();
}

}  // namespace platform
