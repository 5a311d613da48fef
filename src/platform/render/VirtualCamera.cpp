/*
 * Places a virtual camera from its follow and lookAt targets and enters it in the world's
 * CameraSystem while it is enabled.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/render/CameraSystem.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

RAILSHOT_COMPONENT(VirtualCamera) {
    t.Field("priority", &VirtualCamera::priority);
    t.Field("fieldOfView", &VirtualCamera::fieldOfView);
    t.Field("follow", &VirtualCamera::follow);
    t.Field("lookAt", &VirtualCamera::lookAt);
    t.Field("followOffset", &VirtualCamera::followOffset);
}

void VirtualCamera::UpdatePlacement() {
    Transform& t = transform();
    if (Object* f = follow.Get()) {
        const Transform& ft = f->transform();
        t.SetPosition(ft.Position() + ft.Rotation() * followOffset);
    }
    // Follow must come first, since the direction is measured from the position it has just set.
    if (Object* l = lookAt.Get()) {
        const vec3 dir = l->transform().Position() - t.Position();
        // When both positions coincide there is no direction to face, so the old rotation stays.
        if (glm::dot(dir, dir) > 1e-12f) t.SetRotation(math::LookRotation(dir));
    }
}

void VirtualCamera::OnEnable() {
    CameraSystem* sys = GetWorld()->GetSystem<CameraSystem>();
    // Taken anew on each enabling, so switching a camera off and on makes it the latest in a
    // priority tie.
    activation_ = sys->NextActivationSerial();
    sys->Register(this);
}

void VirtualCamera::OnDisable() {
    if (CameraSystem* sys = GetWorld()->FindSystem<CameraSystem>()) sys->Unregister(this);
}

}  // namespace platform
