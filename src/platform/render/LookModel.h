#pragma once
// The meshes of a look template (assets/templates/look/...), flattened into the template's own
// space: one part per mesh renderer, with its shape, its matrix and its material. The window
// draws a look into a UI rectangle from it (ModelImage); nothing is created in the world.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/PrimitiveType.h"
#include "platform/scene/Math.h"

namespace platform {

struct LookPart {
    PrimitiveType mesh = PrimitiveType::Box;
    mat4 model{1.f};  // the template's space, its root at the origin
    Material material;
};

class LookModel {
public:
    std::vector<LookPart> parts;
    // The box around every part (of the built-in meshes' extents), template space.
    vec3 boundsMin{0.f};
    vec3 boundsMax{0.f};

    // The look template by name ("look/guns/Revolver"), read once and shared. Inactive objects
    // are left out, template instances inside it are followed. nullptr with a message when the
    // template is missing or broken, or has no mesh at all.
    static std::shared_ptr<const LookModel> Load(std::string_view templateName, std::string* error);
    // The same from a parsed template (not cached).
    static std::shared_ptr<LookModel> Build(const nlohmann::json& root, const std::string& file,
                                            std::string* error);
    static void ClearCache();
    // Half the size of a built-in mesh (PrimitiveType.h) along each axis.
    static vec3 HalfExtents(PrimitiveType mesh);
};

}  // namespace platform
