/*
 * Keeps a body's motion between physics steps and enters the body in its world's PhysicsWorld
 * while it is enabled. Impulses and velocity changes act on the stored velocity at once, whereas
 * forces and accelerations add up in acceleration_ until a step uses them. Being immovable blocks
 * both paths; being kinematic blocks only AddForce, so a velocity set meanwhile is kept.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Registry.h"

namespace platform {

namespace {
uint64_t g_nextBodySerial = 1;
}

RAILSHOT_ENUM(ForceMode,
              {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}});
// The combined values are the sums of their axis flags: 14 = 2 + 4 + 8, 112 = 16 + 32 + 64, 126 =
// 14 + 112.
RAILSHOT_ENUM(RigidbodyConstraints, {{"None", 0},
                                     {"FreezePositionX", 2},
                                     {"FreezePositionY", 4},
                                     {"FreezePositionZ", 8},
                                     {"FreezeRotationX", 16},
                                     {"FreezeRotationY", 32},
                                     {"FreezeRotationZ", 64},
                                     {"FreezePosition", 14},
                                     {"FreezeRotation", 112},
                                     {"FreezeAll", 126}});

RAILSHOT_COMPONENT(Rigidbody) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("constraints", &Rigidbody::constraints);
}

Rigidbody::Rigidbody() : serial_(g_nextBodySerial++) {}

Rigidbody::~Rigidbody() {
    if (world_ && state_) world_->Unregister(this);
}

void Rigidbody::OnEnable() {
    if (World* w = GetWorld()) w->GetSystem<PhysicsWorld>()->Register(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Rigidbody::SetVelocity(const vec3& v) {
    if (!immovable_) velocity_ = v;
}

void Rigidbody::SetAngularVelocity(const vec3& w) {
    if (!immovable_) angularVelocity_ = w;
}

void Rigidbody::AddForce(const vec3& force, ForceMode mode) {
    if (!IsDynamic()) return;
    // A zero or negative mass counts as 0.0001, which avoids dividing by zero; an impulse of 1
    // then adds 10000 to the velocity.
    const float m = mass > 0 ? mass : 1e-4f;
    switch (mode) {
        case ForceMode::Force:
            // Divided by the mass at the time of the call, so changing mass later does not rescale
            // it: force 10 on mass 2 adds 5.
            acceleration_ += force / m;
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity_ += force / m;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
}

// Clearing the flag restores nothing: the body starts again from rest, without forces gathered
// earlier.
void Rigidbody::SetImmovable(bool immovable) {
    immovable_ = immovable;
    if (immovable) {
        velocity_ = vec3(0);
        angularVelocity_ = vec3(0);
        acceleration_ = vec3(0);
    }
}

}  // namespace platform
