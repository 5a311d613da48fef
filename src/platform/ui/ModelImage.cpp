/*
 * Registers the picture's orientation fields on top of those of Image and turns the model by
 * advancing yaw each frame while spin is non-zero.
 */
#include "platform/ui/ModelImage.h"

#include <cmath>

#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"

namespace platform {

RAILSHOT_COMPONENT(ModelImage) {
    t.Base<Image>();
    t.Field("yaw", &ModelImage::yaw)
        .Field("pitch", &ModelImage::pitch)
        .Field("spin", &ModelImage::spin)
        .Field("padding", &ModelImage::padding);
}

void ModelImage::Update() {
    if (spin == 0.f) {
        Component::Update();  // a still picture needs no frame updates
        return;
    }
    // The wrap keeps yaw small: 350 plus a step of 20 gives 10.
    yaw = std::fmod(yaw + spin * Time::UnscaledDeltaTime(), 360.f);
}

}  // namespace platform
