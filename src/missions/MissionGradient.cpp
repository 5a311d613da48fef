/*
 * Gives the color at a point on a scale of keys, blending linearly between neighbors. Outside the
 * keys' range the nearest end color holds, and with no keys the result is white.
 */
#include "missions/MissionGradient.h"

#include <algorithm>
#include <cmath>

void MissionGradientKey::Reflect(platform::RecordBuilder<MissionGradientKey>& r) {
    r.Field("time", &MissionGradientKey::time).Field("color", &MissionGradientKey::color);
}

void MissionGradient::Reflect(platform::RecordBuilder<MissionGradient>& r) {
    r.Field("keys", &MissionGradient::keys);
}

platform::Color MissionGradient::Evaluate(float t) const {
    if (keys.empty()) return platform::Color::White();
    // A NaN parameter (a zero limit) reads as the scale's start.
    t = std::isnan(t) ? 0.f : std::clamp(t, 0.f, 1.f);
    // Sorted as a copy because the method is const and keys may be listed in any order. The stable
    // sort keeps the listed order of keys with equal times, which make a hard color step.
    std::vector<MissionGradientKey> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    if (t <= sorted.front().time) return sorted.front().color;
    for (size_t i = 1; i < sorted.size(); ++i) {
        const MissionGradientKey& a = sorted[i - 1];
        const MissionGradientKey& b = sorted[i];
        // With keys at 0, 0.5 and 1, t = 0.75 skips the first pair and blends the second halfway.
        if (t > b.time) continue;
        const float span = b.time - a.time;
        const float f = span > 0.f ? (t - a.time) / span : 1.f;
        return platform::Color::Lerp(a.color, b.color, f);
    }
    return sorted.back().color;
}
