#pragma once
// One segment of a ground crack: a mesh (and its mask) whose stretches open through blend
// shapes. An amount of 0 is shut (weight 100), 100 wide open (weight 0).
#include <vector>

#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

class Crack : public platform::Component {
public:
    int Length = 5;  // steps the segment covers, and its length along its forward axis
    int BlendShapeCount = 5;
    std::vector<platform::vec3> CornerPoints;  // local, one per blend shape
    platform::Ref<platform::SkinnedMeshRenderer> crackMesh;
    platform::Ref<platform::SkinnedMeshRenderer> maskMesh;

    float GetBlendShape(int i) const;
    void SetBlendShape(int i, float amount);
    // Corner point j in the world (the segment's position when it has none).
    platform::vec3 CornerPoint(int j) const;
    // The world forward of corner point j: the segment's own.
    platform::vec3 CornerForward() const;
};
