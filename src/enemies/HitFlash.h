#pragma once
// The hit flash of enemies, bosses and armour: each renderer tweens to its own colour tinted
// by the flash colour, then back to its own colour. The renderers carry their colour in the
// material (there are no textures), so "back to white" is "back to the colour it had".
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

class HitFlash {
public:
    // Remembers each renderer's resting colour (call at creation).
    void Capture(const std::vector<platform::Ref<platform::Renderer>>& renderers);
    // One flash: `in` seconds to the tint, `out` seconds back. Each call starts its own
    // tweens; one still running is left to finish. `repeats` flashes follow one another.
    void Flash(const std::vector<platform::Ref<platform::Renderer>>& renderers,
               const platform::Color& tint, float in, float out, int repeats = 1);

private:
    std::vector<platform::Color> rest_;
};
