/*
 * Keeps the current quality level as an index into a constant table of presets.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {
constexpr QualityPreset kPresets[QualitySettings::kCount] = {
    {"Low", false, false, 0.5f, 0.6f, false},
    {"High", true, true, 1.f, 1.f, true},
};
std::atomic<int> g_level{QualitySettings::kHigh};
}  // namespace

void QualitySettings::SetQualityLevel(int level) {
    // Clamping here keeps the stored index within the table, which is why Current can use it
    // unchecked; level 5, for instance, is stored as 1.
    g_level = std::clamp(level, 0, kCount - 1);
}

int QualitySettings::GetQualityLevel() {
    return g_level;
}

const QualityPreset& QualitySettings::Current() {
    return kPresets[g_level];
}

const QualityPreset& QualitySettings::Preset(int level) {
    return kPresets[std::clamp(level, 0, kCount - 1)];
}

}  // namespace platform
