#pragma once
// Integer sums that stop at the 32-bit limits instead of wrapping: counters that only grow
// (rank points, levels played) and sums of values that come from content.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

constexpr int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

}  // namespace platform
