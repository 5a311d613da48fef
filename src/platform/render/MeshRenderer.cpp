/*
 * Registers the mesh shape names, and the mesh renderer with its Renderer base and its own mesh
 * field.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_ENUM(
    PrimitiveType,
    {{"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4}, {"Quad", 5}});

RAILSHOT_COMPONENT(MeshRenderer) {
    t.Base<Renderer>();
    t.Field("mesh", &MeshRenderer::mesh);
}

}  // namespace platform
