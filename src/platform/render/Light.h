#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

enum class LightType { Directional = 0, Point = 1 };

// A light ("lightType" in scene data). A directional light shines along its object's forward (+z)
// axis; a point light lights what is within `range` of its position, fading with distance.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f;

    vec3 Direction() const { return transform().Forward(); }
    // Colour times intensity, what a shader multiplies by.
    vec3 Radiance() const { return vec3(color.r, color.g, color.b) * intensity; }
};

}  // namespace platform
