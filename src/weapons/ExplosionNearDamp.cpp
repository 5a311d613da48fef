#include "weapons/ExplosionNearDamp.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(ExplosionNearDamp) {
    t.Field("fullSizeDistance", &ExplosionNearDamp::fullSizeDistance)
        .Field("minScale", &ExplosionNearDamp::minScale);
}

float ExplosionNearDamp::ScaleAt(float distance) const {
    const float floor = std::clamp(minScale, 0.f, 1.f);
    if (fullSizeDistance <= 0.f) return 1.f;
    // Size and speed in proportion to the distance: the same angle on screen.
    return std::clamp(distance / fullSizeDistance, floor, 1.f);
}

void ExplosionNearDamp::Awake() {
    for (ParticleSystem* p : GetObject()->GetComponentsInChildren<ParticleSystem>(true))
        authored_.push_back({p, p->startSize, p->startSpeed, p->startColor.a});
}

void ExplosionNearDamp::OnEnable() {
    const Camera* camera = Camera::Main();
    const float f =
        camera ? ScaleAt(glm::length(transform().Position() - camera->transform().Position()))
               : 1.f;
    // The particles draw their start values when they are born: set before the first burst.
    for (const Authored& a : authored_) {
        ParticleSystem* p = a.system.Get();
        if (!p) continue;
        p->startSize = {a.size.min * f, a.size.max * f};
        p->startSpeed = {a.speed.min * f, a.speed.max * f};
        p->startColor.a = a.alpha * f;
    }
}
