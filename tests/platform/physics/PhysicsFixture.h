/*
 * Gives physics tests a world to fill and step, and a log of what its callbacks report. The
 * builders chain: Box and Sphere go through Make, which creates the object and places it before a
 * collider is added, and Body or Listen then adds a rigid body or a recorder to that same object.
 * Recorders attached through Listen append to one shared events vector, so its order is the order
 * of callbacks across objects. Tests call Steps to advance the world, then compare events as a
 * whole.
 */
#pragma once
// Small builders for physics tests: colliders and bodies in one line, a recorder of every
// physics callback, and frames that are exactly one physics step long.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace physics_test {

using namespace platform;

// Writes "<object> <event> <other object>" for every physics callback it hears.
class Recorder : public Component {
public:
    // Listen points this at the fixture's events. While it is null no text is written, but
    // contacts are still kept in collisions.
    std::vector<std::string>* out = nullptr;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider* other) override { Write("enter", other->GetObject()); }
    void OnTriggerExit(Collider* other) override { Write("exit", other->GetObject()); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Write("collision", c.object());
    }
    void OnTriggerEnter2D(Collider2D* other) override { Write("enter2d", other->GetObject()); }
    void OnTriggerExit2D(Collider2D* other) override { Write("exit2d", other->GetObject()); }

private:
    void Write(const char* what, Object* other) {
        if (out)
            out->push_back(GetObject()->Name() + " " + what + " " +
                           (other ? other->Name() : std::string("?")));
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { tw.dt = 0.02f; }  // one physics step per frame

    std::vector<std::string> events;  // outlives the world: its teardown may still report exits
    test::TestWorld tw;

    // pos is a world position even under a parent, since the parent is set before SetPosition
    // runs: a child placed at y 11 under a parent at y 10 sits 1 above it.
    Object* Make(const std::string& name, const vec3& pos = vec3(0), Object* parent = nullptr) {
        Object* o = tw.Create(name, parent);
        o->transform().SetPosition(pos);
        return o;
    }
    BoxCollider* Box(const std::string& name, const vec3& pos, const vec3& size,
                     bool trigger = false, Object* parent = nullptr) {
        Object* o = Make(name, pos, parent);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    SphereCollider* Sphere(const std::string& name, const vec3& pos, float radius,
                           bool trigger = false, Object* parent = nullptr) {
        Object* o = Make(name, pos, parent);
        auto* s = o->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        return s;
    }
    Rigidbody* Body(Object* o, bool kinematic, bool gravity = true) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }
    Recorder* Listen(Object* o) {
        auto* r = o->AddComponent<Recorder>();
        r->out = &events;
        return r;
    }
    void Steps(int n = 1) { tw.Step(n); }
};

}  // namespace physics_test
