/*
 * Registers the fields of the scene's surroundings and computes fog and sky colour from them.
 * Enabled instances enter a shared list, from which Active picks the one in use.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Registry.h"

namespace platform {
namespace {
std::vector<RenderSettings*>& EnabledSettings() {
    static std::vector<RenderSettings*> all;
    return all;
}
}  // namespace

RAILSHOT_ENUM(FogMode, {{"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}});

RAILSHOT_COMPONENT(RenderSettings) {
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogMode", &RenderSettings::fogMode);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogDensity", &RenderSettings::fogDensity);
    t.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    t.Field("skyTopColor", &RenderSettings::skyTopColor);
    t.Field("skyBottomColor", &RenderSettings::skyBottomColor);
    t.Field("ambientLight", &RenderSettings::ambientLight);
}

RenderSettings* RenderSettings::Active() {
    auto& all = EnabledSettings();
    // The front is the instance enabled earliest. One that is disabled and enabled again goes to
    // the back, so another may take over.
    return all.empty() ? nullptr : all.front();
}

void RenderSettings::OnEnable() {
    auto& all = EnabledSettings();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void RenderSettings::OnDisable() {
    std::erase(EnabledSettings(), this);
}

float RenderSettings::FogVisibility(float distance) const {
    if (!fog) return 1.f;
    distance = std::max(distance, 0.f);
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // An empty or reversed range would divide by zero or flip the ramp, so the fog becomes
            // a hard step at the end distance.
            if (span <= 0.f) return distance < fogEndDistance ? 1.f : 0.f;
            // From 0 to 300, a distance of 75 gives 225 / 300 = 0.75.
            return math::Clamp01((fogEndDistance - distance) / span);
        }
        case FogMode::Exponential:
            return math::Clamp01(std::exp(-fogDensity * distance));
        case FogMode::ExponentialSquared: {
            // Density 0.01 at distance 100 gives x = 1 and a visibility of about 0.37.
            const float x = fogDensity * distance;
            return math::Clamp01(std::exp(-x * x));
        }
    }
    return 1.f;
}

Color RenderSettings::SkyColor(const vec3& direction) const {
    const vec3 d = math::SafeNormalize(direction);
    // The root makes the top colour come in quickly above the horizon: d.y = 0.25 is already
    // halfway. Directions below it are held at 0.
    return Color::Lerp(skyBottomColor, skyTopColor, std::sqrt(std::max(d.y, 0.f)));
}

}  // namespace platform
