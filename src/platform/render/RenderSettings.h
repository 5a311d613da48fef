#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The scene's surroundings: the sky gradient that Skybox cameras clear to, the ambient
// light and the fog. One per scene; without one the window uses the defaults below.
class RenderSettings : public Component {
public:
    static constexpr Color kDefaultSkyTop{0.32f, 0.55f, 0.86f, 1.f};
    static constexpr Color kDefaultSkyBottom{0.78f, 0.85f, 0.92f, 1.f};
    static constexpr Color kDefaultAmbient{0.42f, 0.44f, 0.48f, 1.f};

    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogDensity = 0.01f;                  // Exponential modes
    float fogStartDistance = 0.f;              // Linear
    float fogEndDistance = 300.f;              // Linear
    Color skyTopColor = kDefaultSkyTop;        // straight up
    Color skyBottomColor = kDefaultSkyBottom;  // at and below the horizon
    Color ambientLight = kDefaultAmbient;

    // The first enabled settings of the scene, or nullptr (then the defaults apply).
    static RenderSettings* Active();

    // How much of a surface `distance` away is still seen through the fog: 1 = clear,
    // 0 = all fog colour (1 when fog is off).
    float FogVisibility(float distance) const;
    // The sky's colour in a world direction (a vertical gradient).
    Color SkyColor(const vec3& direction) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
