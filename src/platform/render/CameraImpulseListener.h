#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

// Shakes its object (the camera) with the camera impulses in flight. The shake is an
// offset over the rest pose, a pure function of game time: once the last impulse has
// faded, the object is put back exactly where it rested. If something else moves the
// object during a shake, that new placement becomes the rest pose.
class CameraImpulseListener : public Component {
public:
    float gain = 1.f;
    float positionGain = 0.05f;  // world units of offset per unit of impulse strength
    float rotationGain = 1.f;    // degrees of turn per unit of impulse strength

    bool IsShaking() const { return applied_; }
    // Applies this frame's offset (the camera system calls this after the brains).
    void ApplyShake(double now);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Restore();
    bool applied_ = false;
    vec3 restPosition_{0.f};
    quat restRotation_{1, 0, 0, 0};
    vec3 shownPosition_{0.f};
    quat shownRotation_{1, 0, 0, 0};
};

}  // namespace platform
