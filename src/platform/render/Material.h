#pragma once
// How a surface looks. A material is a value held by each renderer (tinting one renderer
// never tints another). In scene data a material is a colour ([r, g, b(, a)] or
// "#rrggbb(aa)") or an object {"name": "Blood", "color": ..., "unlit": false}.
#include <string>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Math.h"

namespace platform {

struct Material {
    std::string name;
    Color color = Color::White();  // alpha below 1 draws blended
    bool unlit = false;            // ignore the lights (flashes, UI-like props)
    bool operator==(const Material&) const = default;
};

template <>
struct FieldCodec<Material> {
    static bool Read(const nlohmann::json& j, Material& out, ReadContext& ctx);
    static const char* Expected() {
        return "a colour or an object {\"name\", \"color\", \"unlit\"}";
    }
};

}  // namespace platform
