/*
 * Chooses the live virtual camera and sums the impulses in flight into one shake signal.
 * Components add and remove themselves from the lists here, which hold plain pointers without
 * owning them. LateUpdate runs the brains, then the listeners, then discards ended impulses; a
 * brain that placed the camera after its listener would overwrite the shake.
 */
#include "platform/render/CameraSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/CameraBrain.h"
#include "platform/render/CameraImpulseListener.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Time.h"

namespace platform {
namespace {

template <class T>
void AddOnce(std::vector<T*>& v, T* p) {
    // A second registration is ignored, so a component is not run twice in one frame.
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}

// A fixed direction across the kick, so that the same impulse always shakes the same way.
vec3 Across(const vec3& v) {
    vec3 c = glm::cross(v, math::kUp);
    // A kick parallel to kUp has no cross product with it, so kRight supplies the sideways
    // direction instead.
    if (glm::dot(c, c) < 1e-10f) c = glm::cross(v, math::kRight);
    return math::SafeNormalize(c);
}

}  // namespace

void CameraSystem::Register(VirtualCamera* v) {
    AddOnce(virtualCameras_, v);
}
void CameraSystem::Unregister(VirtualCamera* v) {
    std::erase(virtualCameras_, v);
}
void CameraSystem::Register(CameraBrain* b) {
    AddOnce(brains_, b);
}
void CameraSystem::Unregister(CameraBrain* b) {
    std::erase(brains_, b);
}
void CameraSystem::Register(CameraImpulseListener* l) {
    AddOnce(listeners_, l);
}
void CameraSystem::Unregister(CameraImpulseListener* l) {
    std::erase(listeners_, l);
}

VirtualCamera* CameraSystem::LiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_) {
        if (!v->IsLive()) continue;
        // The serial settles equal priorities: with serials 3 and 7, the camera holding 7 wins
        // whatever its place in the list.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->ActivationSerial() > best->ActivationSerial()))
            best = v;
    }
    return best;
}

void CameraSystem::AddImpulse(const CameraImpulse& impulse) {
    CameraImpulse i = impulse;
    // The negated test catches NaN as well as zero and negative values, any of which would upset
    // the division by duration in Evaluate.
    if (!(i.duration > 0.f)) i.duration = 0.001f;
    impulses_.push_back(i);
}

size_t CameraSystem::ActiveImpulseCount(double now) const {
    return static_cast<size_t>(std::count_if(
        impulses_.begin(), impulses_.end(),
        [&](const auto& i) { return now - i.startTime < static_cast<double>(i.duration); }));
}

ImpulseSignal CameraSystem::Evaluate(const vec3& listenerPosition, double now) const {
    ImpulseSignal s;
    for (const CameraImpulse& i : impulses_) {
        const float age = static_cast<float>(now - i.startTime);
        if (age < 0.f || age >= i.duration) continue;
        const float d = glm::length(listenerPosition - i.position);
        float reach = 1.f;
        // With an impactRadius of 100 and a dissipationDistance of 50, a listener 125 away gets a
        // reach of 0.5.
        if (d > i.impactRadius)
            reach = i.dissipationDistance > 0.f
                        ? std::max(0.f, 1.f - (d - i.impactRadius) / i.dissipationDistance)
                        : 0.f;
        if (reach <= 0.f) continue;
        // A kick at full size that rings and fades: (1 - t)^2 over the duration.
        const float fade = 1.f - age / i.duration;
        // Halfway through the duration fade is 0.5, leaving a quarter of the strength.
        const float env = fade * fade * reach;
        const float w = 2.f * math::kPi * i.frequency * age;
        s.primary += i.velocity * (env * std::cos(w));
        s.secondary +=
            Across(i.velocity) * (glm::length(i.velocity) * env * std::sin(1.7f * w + 0.6f));
        s.active = true;
    }
    return s;
}

void CameraSystem::LateUpdate(float) {
    // Indexing and rereading the size keep the loop valid if a brain registers during Apply and
    // the vector reallocates.
    for (size_t i = 0; i < brains_.size(); ++i) brains_[i]->Apply();
    const double now = Time::GameTime();
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->ApplyShake(now);
    std::erase_if(impulses_, [&](const CameraImpulse& i) {
        return now - i.startTime >= static_cast<double>(i.duration);
    });
}

}  // namespace platform
