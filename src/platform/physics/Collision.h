#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace platform {

// What OnCollisionEnter receives: the other collider of the contact and where it touched.
struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the other collider's body, or null
    vec3 point{0};             // contact point, world space
    vec3 normal{0};            // unit contact normal, pointing from the other collider to this one

    // What was touched: the other collider's body's object when it has a body, otherwise the
    // collider's own object (null once it is gone).
    Object* object() const {
        if (Rigidbody* rb = rigidbody.Get()) return rb->GetObject();
        return collider ? collider->GetObject() : nullptr;
    }
};

}  // namespace platform
