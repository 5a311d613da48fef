/*
 * Registers with the CameraSystem while enabled and, when Apply runs, copies the live virtual
 * camera's settings to the Camera on the same object.
 */
#include "platform/render/CameraBrain.h"

#include "platform/render/Camera.h"
#include "platform/render/CameraSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

RAILSHOT_COMPONENT(CameraBrain) {
    t.Field("controlTransform", &CameraBrain::controlTransform);
}

void CameraBrain::Apply() {
    CameraSystem* sys = GetWorld()->GetSystem<CameraSystem>();
    VirtualCamera* v = sys->LiveVirtualCamera();
    // Stored before the early return, so ActiveVirtualCamera() becomes null when there is no
    // winner.
    active_ = v;
    Camera* cam = GetComponent<Camera>();
    if (!v || !cam) return;
    v->UpdatePlacement();
    cam->fieldOfView = v->fieldOfView;
    // On a shared object both use the same transform, leaving nothing to copy.
    if (controlTransform && v->GetObject() != GetObject()) {
        const Transform& vt = v->transform();
        transform().SetPositionAndRotation(vt.Position(), vt.Rotation());
    }
}

void CameraBrain::OnEnable() {
    GetWorld()->GetSystem<CameraSystem>()->Register(this);
}

void CameraBrain::OnDisable() {
    if (CameraSystem* sys = GetWorld()->FindSystem<CameraSystem>()) sys->Unregister(this);
}

}  // namespace platform
