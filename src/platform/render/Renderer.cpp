/*
 * Registers the material field, which derived renderers take over through Base<Renderer>().
 */
#include "platform/render/Renderer.h"

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(Renderer) {
    t.Field("material", &Renderer::material);
}

}  // namespace platform
