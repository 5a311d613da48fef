/*
 * Mirrors the fill image's amount onto a mesh each frame, after turning the bar to the main
 * camera's rotation.
 */
#include "enemies/WorldHealthBar.h"

#include "platform/render/Camera.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(WorldHealthBar) {
    t.Field("fill", &WorldHealthBar::fill);
    t.Field("fillMesh", &WorldHealthBar::fillMesh);
    t.Field("width", &WorldHealthBar::width);
    t.Field("faceCamera", &WorldHealthBar::faceCamera);
}

void WorldHealthBar::LateUpdate() {
    if (faceCamera)
        if (Camera* cam = Camera::Main()) transform().SetRotation(cam->transform().Rotation());
    Object* mesh = fillMesh.Get();
    Image* amount = fill.Get();
    if (!mesh || !amount) return;
    const float f = amount->FillAmount();
    Transform& t = mesh->transform();
    vec3 scale = t.LocalScale();
    scale.x = width * f;
    vec3 pos = t.LocalPosition();
    // Shifts the centre so that the left end stays put, for a mesh one unit wide and centred. With
    // width 2 and amount 0.25, scale.x is 0.5 and pos.x is -0.75, so the bar spans -1 to -0.5.
    pos.x = -width * 0.5f + scale.x * 0.5f;
    t.SetLocalScale(scale);
    t.SetLocalPosition(pos);
}
