#pragma once
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

class Physics2DWorld;
class Rigidbody2D;

// A collider's area in the x/y plane of world space.
struct Collider2DShape {
    bool circle = false;
    vec2 centre{0};
    vec2 axisX{1, 0}, axisY{0, 1};  // box orientation (unit axes)
    vec2 halfExtents{0.5f};         // box
    float radius = 0.5f;            // circle
};

// Base of the 2D colliders, for volumes in UI space (a needle sweeping over reward zones).
// They use the x and y of their objects' world placement (rotation about z, scale in x and
// y). A trigger reports entry and exit (OnTriggerEnter2D/OnTriggerExit2D) of another 2D
// collider when at least one of the two belongs to a Rigidbody2D; the check runs every
// physics step.
class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger = false;
    vec2 offset{0};  // in the object's local space

    Rigidbody2D* attachedRigidbody() const;
    virtual Collider2DShape WorldShape() const = 0;
    bool OverlapPoint(const vec2& point) const;

    uint64_t Serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DWorld;
    uint64_t serial_;
    Physics2DWorld* world_ = nullptr;
};

bool Overlaps(const Collider2DShape& a, const Collider2DShape& b);

}  // namespace platform
