#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/scene/World.h"

namespace platform {

// The 3D physics of a world (on Bullet, kept out of this header). Colliders and bodies
// register themselves while enabled. Each engine physics step (FixedStep, 0.02 s):
//   1. colliders and bodies whose objects moved (by code, animation, kinematic bodies) take
//      their new placement; new colliders and those told of with ShapeChanged() take their
//      fields; bodies take a changed mode, mass or constraints. Nothing else is looked at: the
//      physics follows the transforms it needs and hears when they move;
//   2. dynamic bodies get gravity, forces and drag (see Rigidbody), Bullet resolves contacts
//      and moves them, and their objects take the new placement;
//   3. touching pairs are found at the new placement, and the callbacks run in a fixed
//      order: trigger exits, trigger entries, then collision entries, each ordered by the
//      creation order of the two colliders; within a pair the older collider's components
//      hear first, then the other's. Callbacks reach the components of the collider's object
//      and, if different, of its body's object.
// A collider disabled, deactivated or destroyed while inside a trigger reports the exit at
// once.
class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    int Order() const override { return -100; }
    void FixedStep(float dt) override;
    void OnDestroying(Object* object, Component* component) override;
    void OnSceneUnloaded() override;

    vec3 Gravity() const { return gravity_; }
    void SetGravity(const vec3& g) { gravity_ = g; }

    bool Raycast(const vec3& origin, const vec3& direction, RaycastHit* hit, float maxDistance,
                 uint32_t layerMask);
    void RaycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                    uint32_t layerMask, std::vector<RaycastHit>& out);
    void OverlapSphere(const vec3& centre, float radius, uint32_t layerMask,
                       std::vector<Collider*>& out);

    size_t ColliderCount() const;
    size_t BodyCount() const;

    // Called by the components.
    void Register(Collider* c);
    void Unregister(Collider* c, bool reportExits);
    void ShapeChanged(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    Rigidbody* BodyOf(const Collider* c) const;

    struct Impl;

private:
    vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
