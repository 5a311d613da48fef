#include "platform/render/Light.h"

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_ENUM(LightType, {{"Directional", 0}, {"Point", 1}});

RAILSHOT_COMPONENT(Light) {
    t.Field("lightType", &Light::type);  // "type" names the component in scene data
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
}

}  // namespace platform
