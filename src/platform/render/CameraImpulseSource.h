#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

// Starts camera shakes. Every CameraImpulseListener within reach shakes its camera for
// impulseDuration seconds of game time; the velocity's length is the strength and its
// direction the way the camera is kicked. Scene operations: "GenerateImpulse" (float
// strength, as GenerateImpulseWithForce) and "GenerateDefaultImpulse" (no argument).
class CameraImpulseSource : public Component {
public:
    vec3 defaultVelocity{0.f, -1.f, 0.f};
    float amplitudeGain = 1.f;
    float frequencyGain = 1.f;
    float impulseDuration = 0.3f;
    float impactRadius = 100.f;
    float dissipationDistance = 100.f;

    // At this object's position with defaultVelocity (times force).
    void GenerateImpulse();
    void GenerateImpulseWithForce(float force);
    void GenerateImpulseWithVelocity(const vec3& velocity);
    // At a world position, with a velocity or with a strength along defaultVelocity.
    void GenerateImpulseAt(const vec3& position, const vec3& velocity);
    void GenerateImpulseAt(const vec3& position, float strength);
};

}  // namespace platform
