/*
 * Forwards physics queries and settings to the current world's PhysicsWorld. Without a current
 * world, casts report no hit, overlaps come back empty, setting gravity does nothing and reading
 * it gives the default. DragFactor is also what PhysicsWorld's step uses, so predicted velocities
 * slow down as bodies do.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
PhysicsWorld* Current() {
    World* w = World::Current();
    return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}
const vec3 kDefaultGravity{0, -9.81f, 0};
}  // namespace

vec3 Physics::Gravity() {
    World* w = World::Current();
    PhysicsWorld* p = w ? w->FindSystem<PhysicsWorld>() : nullptr;
    return p ? p->Gravity() : kDefaultGravity;
}

void Physics::SetGravity(const vec3& gravity) {
    if (PhysicsWorld* p = Current()) p->SetGravity(gravity);
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, uint32_t layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const vec3& origin, const vec3& direction, RaycastHit* hit, float maxDistance,
                      uint32_t layerMask) {
    PhysicsWorld* p = Current();
    return p && p->Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> out;
    if (PhysicsWorld* p = Current())
        p->RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, out);
    return out;
}

bool Physics::Linecast(const vec3& start, const vec3& end, RaycastHit* hit, uint32_t layerMask) {
    const vec3 d = end - start;
    const float len = glm::length(d);
    // Equal points give no direction to divide by; written this way round, the test also turns
    // away a NaN length.
    if (!(len > 0)) return false;
    // The direction has unit length, so `len` as the limit ends the cast at `end`.
    return Raycast(start, d / len, hit, len, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const vec3& centre, float radius,
                                              uint32_t layerMask) {
    std::vector<Collider*> out;
    if (PhysicsWorld* p = Current()) p->OverlapSphere(centre, radius, layerMask, out);
    return out;
}

float Physics::DragFactor(float drag, float dt) {
    // Drag 2 at dt 0.02 gives 0.96. Without the lower clamp, drag · dt above 1 would reverse the
    // velocity.
    return std::clamp(1.f - drag * dt, 0.f, 1.f);
}

vec3 Physics::IntegrateVelocity(const vec3& velocity, float drag, float dt) {
    // Gravity comes before drag, as in the step: from rest under -9.81, drag 1 and dt 0.02 give
    // -0.1962 · 0.98 ≈ -0.192.
    return (velocity + Gravity() * dt) * DragFactor(drag, dt);
}

}  // namespace platform
