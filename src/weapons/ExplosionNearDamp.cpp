#include "weapons/ExplosionNearDamp.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(ExplosionNearDamp) {
    t.Field("nearDistance", &ExplosionNearDamp::nearDistance)
        .Field("farDistance", &ExplosionNearDamp::farDistance)
        .Field("minScale", &ExplosionNearDamp::minScale);
}

float ExplosionNearDamp::ScaleAt(float distance) const {
    const float floor = std::clamp(minScale, 0.f, 1.f);
    if (farDistance <= nearDistance) return distance <= nearDistance ? floor : 1.f;
    const float t = std::clamp((distance - nearDistance) / (farDistance - nearDistance), 0.f, 1.f);
    return floor + (1.f - floor) * t;
}

void ExplosionNearDamp::Awake() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const float f = ScaleAt(glm::length(transform().Position() - camera->transform().Position()));
    if (f >= 1.f) return;
    for (ParticleSystem* p : GetObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        p->startSize = {p->startSize.min * f, p->startSize.max * f};
        p->startSpeed = {p->startSpeed.min * f, p->startSpeed.max * f};
        p->startColor.a *= f;
    }
}
