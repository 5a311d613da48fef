#include "platform/render/CameraImpulseListener.h"

#include "platform/render/CameraSystem.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

RAILSHOT_COMPONENT(CameraImpulseListener) {
    t.Field("gain", &CameraImpulseListener::gain);
    t.Field("positionGain", &CameraImpulseListener::positionGain);
    t.Field("rotationGain", &CameraImpulseListener::rotationGain);
}

void CameraImpulseListener::ApplyShake(double now) {
    Transform& t = transform();
    // Somebody placed the camera since our last offset: that is the new rest pose.
    if (applied_ && (t.LocalPosition() != shownPosition_ || t.LocalRotation() != shownRotation_))
        applied_ = false;
    const CameraSystem* sys = GetWorld()->FindSystem<CameraSystem>();
    if (!sys) return;
    if (!applied_) {
        restPosition_ = t.LocalPosition();
        restRotation_ = t.LocalRotation();
    }
    // The rest pose's world position decides how far the impulses reach.
    vec3 restWorld = restPosition_;
    if (Transform* p = t.Parent()) restWorld = p->TransformPoint(restPosition_);
    const ImpulseSignal s = sys->Evaluate(restWorld, now);
    if (!s.active) {
        Restore();
        return;
    }
    const vec3 worldOffset = (s.primary + s.secondary * 0.5f) * (positionGain * gain);
    vec3 localOffset = worldOffset;
    if (Transform* p = t.Parent()) {
        const vec3 scale = p->LossyScale();
        localOffset = glm::inverse(p->Rotation()) * worldOffset;
        for (int k = 0; k < 3; ++k)
            if (std::abs(scale[k]) > 1e-6f) localOffset[k] /= scale[k];
    }
    // Turn in the camera's own frame: a downward kick dips the view, a sideways one yaws it.
    quat restWorldRot = restRotation_;
    if (Transform* p = t.Parent()) restWorldRot = p->Rotation() * restRotation_;
    const quat inv = glm::inverse(restWorldRot);
    const vec3 lp = inv * s.primary;
    const vec3 ls = inv * s.secondary;
    const float g = rotationGain * gain;
    const vec3 euler((-lp.y + 0.5f * lp.z) * g, (lp.x + 0.5f * ls.x) * g, 0.3f * ls.y * g);

    t.SetLocalPosition(restPosition_ + localOffset);
    t.SetLocalRotation(restRotation_ * math::Euler(euler));
    shownPosition_ = t.LocalPosition();
    shownRotation_ = t.LocalRotation();
    applied_ = true;
}

void CameraImpulseListener::Restore() {
    if (!applied_) return;
    Transform& t = transform();
    t.SetLocalPosition(restPosition_);
    t.SetLocalRotation(restRotation_);
    applied_ = false;
}

void CameraImpulseListener::OnEnable() {
    applied_ = false;
    GetWorld()->GetSystem<CameraSystem>()->Register(this);
}

void CameraImpulseListener::OnDisable() {
    // A disabled listener leaves the camera at rest, not halfway through a shake.
    if (applied_ && transform().LocalPosition() == shownPosition_ &&
        transform().LocalRotation() == shownRotation_)
        Restore();
    applied_ = false;
    if (CameraSystem* sys = GetWorld()->FindSystem<CameraSystem>()) sys->Unregister(this);
}

}  // namespace platform
