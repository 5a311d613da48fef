#pragma once
// The throw rig, which follows the aiming camera: while it is active its predictor draws the
// arc of the throw every frame, and ThrowObject() lets the stick fly along that arc.
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Ref.h"
#include "weapons/ProjectileProperties.h"
#include "weapons/TrajectoryPredictor.h"

class ProjectileThrow : public platform::Component {
public:
    platform::Ref<TrajectoryPredictor> trajectoryPredictor;  // found on this object when enabled
    platform::TemplateRef objectToThrow;  // a rigid-body template (the thrown stick)
    float force = 10.f;                   // impulse at release, also the predictor's initial speed
    platform::Ref<platform::Object>
        StartPosition;  // release point and direction; this object when unset

    void OnEnable() override;
    // After every frame's updates: the arc from where the rig points now.
    void LateUpdate() override;

    ProjectileProperties ProjectileData();
    // Spawns objectToThrow at the release point, unrotated, and gives it the impulse
    // forward × force. The new object, or null when there is nothing to throw.
    platform::Object* ThrowObject();

private:
    platform::Transform& Release();
    void ReadBody();
    std::shared_ptr<const platform::TemplateAsset> bodyOf_;  // the template last read
    float mass_ = 1.f;
    float drag_ = 0.f;
};
