/*
 * Reads a material from either of its two scene-data forms, handing each value to the codec of its
 * type.
 */
#include "platform/render/Material.h"

namespace platform {

bool FieldCodec<Material>::Read(const nlohmann::json& j, Material& out, ReadContext& ctx) {
    // The short form sets only the colour; name and unlit keep what `out` already held, as do
    // fields left out of an object.
    if (!j.is_object()) return FieldCodec<Color>::Read(j, out.color, ctx);
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(ctx, it.key());
        if (it.key() == "name") {
            if (!FieldCodec<std::string>::Read(it.value(), out.name, ctx)) return false;
        } else if (it.key() == "color") {
            if (!FieldCodec<Color>::Read(it.value(), out.color, ctx)) return false;
        } else if (it.key() == "unlit") {
            if (!FieldCodec<bool>::Read(it.value(), out.unlit, ctx)) return false;
        } else {
            return ctx.Fail("one of the fields [name, color, unlit] (unknown field)");
        }
    }
    return true;
}

}  // namespace platform
