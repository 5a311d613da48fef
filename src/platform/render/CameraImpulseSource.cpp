/*
 * Builds camera impulses from a strength or a velocity and adds them to the CameraSystem. The
 * public variants end in the GenerateImpulseAt that takes a velocity, where the gain is applied,
 * unusable kicks are dropped and the start time is taken from the game clock. Each impulse carries
 * its own copy of the settings, so changing a field affects later impulses only.
 */
#include "platform/render/CameraImpulseSource.h"

#include "platform/render/CameraSystem.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace platform {

RAILSHOT_COMPONENT(CameraImpulseSource) {
    t.Field("defaultVelocity", &CameraImpulseSource::defaultVelocity);
    t.Field("amplitudeGain", &CameraImpulseSource::amplitudeGain);
    t.Field("frequencyGain", &CameraImpulseSource::frequencyGain);
    t.Field("impulseDuration", &CameraImpulseSource::impulseDuration);
    t.Field("impactRadius", &CameraImpulseSource::impactRadius);
    t.Field("dissipationDistance", &CameraImpulseSource::dissipationDistance);
    // Scene data and the game call "GenerateImpulse" with a strength.
    t.Op("GenerateImpulse", &CameraImpulseSource::GenerateImpulseWithForce);
    t.Op("GenerateImpulseWithForce", &CameraImpulseSource::GenerateImpulseWithForce);
    t.Op("GenerateDefaultImpulse",
         static_cast<void (CameraImpulseSource::*)()>(&CameraImpulseSource::GenerateImpulse));
}

void CameraImpulseSource::GenerateImpulse() {
    GenerateImpulseWithForce(1.f);
}

void CameraImpulseSource::GenerateImpulseWithForce(float force) {
    GenerateImpulseAt(transform().Position(), defaultVelocity * force);
}

void CameraImpulseSource::GenerateImpulseWithVelocity(const vec3& velocity) {
    GenerateImpulseAt(transform().Position(), velocity);
}

void CameraImpulseSource::GenerateImpulseAt(const vec3& position, float strength) {
    GenerateImpulseAt(position, defaultVelocity * strength);
}

void CameraImpulseSource::GenerateImpulseAt(const vec3& position, const vec3& velocity) {
    const vec3 v = velocity * amplitudeGain;
    // A NaN or infinite component would spread through the sums in CameraSystem::Evaluate and
    // spoil the other impulses too.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
    // A zero kick would move nothing, yet Evaluate would still report the signal as active.
    if (glm::dot(v, v) == 0.f) return;
    CameraImpulse i;
    i.position = position;
    i.velocity = v;
    i.startTime = Time::GameTime();
    i.duration = impulseDuration;
    // A gain of 2 rings at 18 hertz; at the default gain, 0.3 seconds holds 2.7 swings.
    i.frequency = 9.f * frequencyGain;
    i.impactRadius = impactRadius;
    i.dissipationDistance = dissipationDistance;
    GetWorld()->GetSystem<CameraSystem>()->AddImpulse(i);
}

}  // namespace platform
