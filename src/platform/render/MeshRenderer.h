#pragma once
#include "platform/render/PrimitiveType.h"
#include "platform/render/Renderer.h"

namespace platform {

// Draws one built-in mesh with the renderer's material at its object's transform.
class MeshRenderer : public Renderer {
public:
    PrimitiveType mesh = PrimitiveType::Box;
};

}  // namespace platform
