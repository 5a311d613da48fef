/*
 * Translates opening amounts into inverted blend shape weights on the crack mesh and its mask, and
 * gives world positions along the segment.
 */
#include "level/Crack.h"

#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(Crack) {
    t.Field("Length", &Crack::Length);
    t.Field("BlendShapeCount", &Crack::BlendShapeCount);
    t.Field("CornerPoints", &Crack::CornerPoints);
    t.Field("crackMesh", &Crack::crackMesh);
    t.Field("maskMesh", &Crack::maskMesh);
}

// A missing mesh or shape reads as 0, the same as shut.
float Crack::GetBlendShape(int i) const {
    const SkinnedMeshRenderer* mesh = crackMesh.Get();
    if (!mesh || i < 0 || i >= mesh->BlendShapeCount()) return 0.f;
    return 100.f - mesh->GetBlendShapeWeight(i);
}

void Crack::SetBlendShape(int i, float amount) {
    // Each mesh is checked against its own shape count, so a mask with fewer shapes skips the
    // extra ones. Amount 30 becomes weight 70.
    for (SkinnedMeshRenderer* mesh : {crackMesh.Get(), maskMesh.Get()})
        if (mesh && i >= 0 && i < mesh->BlendShapeCount())
            mesh->SetBlendShapeWeight(i, 100.f - amount);
}

vec3 Crack::CornerPoint(int j) const {
    if (j < 0 || j >= static_cast<int>(CornerPoints.size())) return transform().Position();
    return transform().TransformPoint(CornerPoints[static_cast<size_t>(j)]);
}

vec3 Crack::CornerForward() const {
    return transform().Forward();
}
