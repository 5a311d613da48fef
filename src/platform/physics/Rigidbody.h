#pragma once
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

class PhysicsWorld;
struct BodyState;

// How AddForce changes a body's motion.
enum class ForceMode {
    Force = 0,           // force, applied over the next physics step (divided by mass)
    Impulse = 1,         // impulse: velocity changes at once by impulse / mass
    VelocityChange = 2,  // velocity changes at once, mass ignored
    Acceleration = 5,    // acceleration, applied over the next physics step
};

// Axes a body may not move along or turn about (flags, combined with |).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// A rigid body: the colliders of its object and of its descendants (those without a body of
// their own) move with it.
//
// A dynamic body is moved by the physics step; each step, in this order:
//   1. velocity += gravity · dt (when useGravity), then += accumulated force / mass · dt
//   2. velocity *= clamp(1 − drag · dt, 0, 1); angular velocity likewise with angularDrag
//   3. contacts are resolved (they change the velocity), then position += velocity · dt
// so a body thrown with velocity v0 and nothing in its way follows
//   v(n+1) = (v(n) + g·dt) · clamp(1 − drag·dt, 0, 1),  x(n+1) = x(n) + v(n+1)·dt
// (Physics::IntegrateVelocity computes steps 1 and 2).
//
// A kinematic body is not moved by physics: it goes where its transform is put (by code or
// animation), pushes dynamic bodies, and its colliders still raise trigger callbacks. The
// flag may be switched at any time; it takes effect at the next physics step, and a body
// that becomes dynamic starts from the velocity last set on it (zero unless set).
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // World-space velocity in units per second.
    vec3 Velocity() const { return velocity_; }
    void SetVelocity(const vec3& v);
    // World-space angular velocity in radians per second.
    vec3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const vec3& w);
    // Ignored by kinematic and immovable bodies.
    void AddForce(const vec3& force, ForceMode mode = ForceMode::Force);

    // An immovable body (a projectile stuck in a wall) has zero velocity, ignores forces and
    // velocity changes and is no longer moved by physics; it stays where its transform is.
    void SetImmovable(bool immovable);
    bool IsImmovable() const { return immovable_; }
    // Moved by the physics step: neither kinematic nor immovable.
    bool IsDynamic() const { return !isKinematic && !immovable_; }

    uint64_t Serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    vec3 velocity_{0};
    vec3 angularVelocity_{0};
    vec3 acceleration_{0};  // forces and accelerations gathered for the next step
    bool immovable_ = false;
    uint64_t serial_;
    PhysicsWorld* world_ = nullptr;
    BodyState* state_ = nullptr;
};

}  // namespace platform
