#pragma once
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

// What mesh renderers have in common: a material, drawn while the renderer is enabled and
// its object active. Colour tweens and hit flashes work on any Renderer.
class Renderer : public Component {
public:
    Material material;

    const Color& GetColor() const { return material.color; }
    void SetColor(const Color& c) { material.color = c; }
    // Drawn this frame: enabled and active in the hierarchy.
    bool IsVisible() const { return IsActiveAndEnabled(); }
};

}  // namespace platform
