#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace platform {

// Where a ray met a solid collider.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's body, or null
    vec3 point{0};
    vec3 normal{0};      // outward surface normal at the point
    float distance = 0;  // from the ray's origin

    // The collider's object (null once it is gone).
    Object* object() const { return collider ? collider->GetObject() : nullptr; }
};

// Queries against the current world's physics, and its settings. Queries see every collider
// where its object's transform is right now (also objects moved by code this frame).
// Ray and line casts hit solid colliders only (triggers never stop a shot); a ray that
// starts inside a collider does not hit that collider.
class Physics {
public:
    static vec3 Gravity();
    static void SetGravity(const vec3& gravity);  // default (0, -9.81, 0)

    // The closest solid hit along the ray within maxDistance, on the layers of layerMask.
    static bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = INFINITY,
                        uint32_t layerMask = Layers::kDefaultRaycastMask);
    static bool Raycast(const vec3& origin, const vec3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = INFINITY,
                        uint32_t layerMask = Layers::kDefaultRaycastMask);
    // Every solid hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITY,
                                              uint32_t layerMask = Layers::kDefaultRaycastMask);
    // The first solid hit on the segment from start to end.
    static bool Linecast(const vec3& start, const vec3& end, RaycastHit* hit = nullptr,
                         uint32_t layerMask = Layers::kDefaultRaycastMask);
    // Every collider, trigger or solid, touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(const vec3& centre, float radius,
                                                uint32_t layerMask = Layers::kAll);

    // Steps 1 and 2 of a dynamic body's physics step (see Rigidbody):
    //   (velocity + gravity · dt) · clamp(1 − drag · dt, 0, 1)
    // with the current world's gravity. Trajectory prediction uses it to step as bodies do.
    static vec3 IntegrateVelocity(const vec3& velocity, float drag, float dt);
    // The drag factor clamp(1 − drag · dt, 0, 1).
    static float DragFactor(float drag, float dt);
};

}  // namespace platform
