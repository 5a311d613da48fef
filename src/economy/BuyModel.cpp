#include "economy/BuyModel.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/scene/Registry.h"

RAILSHOT_ENUM(BuyType, {{"Gold", 0}, {"Diamond", 1}, {"Rewarded", 2}, {"Owned", 3}});

void BuyModel::Reflect(platform::RecordBuilder<BuyModel>& r) {
    r.Field("buyType", &BuyModel::buyType).Field("count", &BuyModel::count);
}

int BuyModel::Price() const {
    // A negative or absurd price in the data must not turn a buy into a payout or wrap.
    if (!(count > 0.f)) return 0;
    if (count >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(count));
}

std::string BuyModel::Label() const {
    char buf[32];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
    // An older libc++ (the browser build's) has no to_chars for floats: the fewest digits
    // that read back as the same number, as to_chars writes it.
    if (!std::isfinite(count)) return "?";
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(count));
        if (std::strtof(buf, nullptr) == count) break;
    }
    return buf;
#else
    auto res = std::to_chars(buf, buf + sizeof buf, count);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("?");
#endif
}

void BuyModel::ValidateList(const std::vector<BuyModel>& list, const std::string& where,
                            std::vector<std::string>& problems) {
    for (size_t b = 0; b < list.size(); ++b) {
        const BuyModel& buy = list[b];
        const int t = static_cast<int>(buy.buyType);
        if (t < 0 || t > static_cast<int>(BuyType::Owned))
            problems.push_back(where + "/buyTypes/" + std::to_string(b) + ": unknown buy type " +
                               std::to_string(t));
        else if (buy.buyType != BuyType::Owned && buy.Price() <= 0)
            problems.push_back(where + "/buyTypes/" + std::to_string(b) +
                               ": a price or ad count must be at least 1");
    }
}
