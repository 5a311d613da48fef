#pragma once
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

class Rigidbody;
class PhysicsWorld;
struct ColliderState;

// A collider's volume in world space, derived from its object's transform (position,
// rotation, scale) and its own fields.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    vec3 centre{0};
    quat rotation{1, 0, 0, 0};
    vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;     // sphere, capsule
    float halfSegment = 0;   // capsule: half the distance between the centres of its caps
    int axis = 1;            // capsule: local axis it lies along (0 x, 1 y, 2 z)

    vec3 Axis() const;  // capsule axis in world space
};

class Transform;
// The world-space volume of a collider of `kind` with these shape fields (as ShapeParams()
// gives them) and center, on transform `t`.
ColliderShape ShapeInWorld(ColliderShape::Kind kind, const vec4& params, const vec3& center,
                           const Transform& t);

// Base of the 3D colliders. A collider takes part in physics while it is enabled and its
// object is active. Its layer is its object's layer. A collider whose object (or an
// ancestor) carries a Rigidbody belongs to that body; any other collider is static (it may
// still be moved by code: it follows its object's transform).
//
// Triggers report entry and exit (OnTriggerEnter/OnTriggerExit) of other colliders when at
// least one of the two belongs to a Rigidbody (kinematic bodies count). Solid colliders
// block bodies and ray casts; triggers never stop a ray.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    vec3 center{0};  // in the object's local space

    // The Rigidbody on this object or its nearest ancestor that carries one, or null.
    Rigidbody* attachedRigidbody() const;
    // The point of this collider nearest to `point` (the point itself when inside).
    vec3 ClosestPoint(const vec3& point) const;

    // The current world-space volume.
    ColliderShape WorldShape() const;
    virtual ColliderShape::Kind ShapeKind() const = 0;
    // The shape's own field values (size, radius, ...): what ShapeInWorld takes.
    virtual vec4 ShapeParams() const = 0;
    // The fields (isTrigger, center, size, radius, ...) are read when the collider is enabled
    // and again at the next physics step or query (so values set just after adding it count).
    // A later change takes effect at the next step or query after ShapeChanged() is called.
    void ShapeChanged();

    // Creation order, used to order physics callbacks.
    uint64_t Serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    uint64_t serial_;
    PhysicsWorld* world_ = nullptr;
    ColliderState* state_ = nullptr;
};

}  // namespace platform
