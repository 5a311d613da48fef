// Rigid bodies: integration order, drag, forces, kinematic switch, immovable state, contacts.
#include <algorithm>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using BodyTest = PhysicsTest;
// Must equal the dt that PhysicsTest gives its world, because expected values are computed from it
// while the bodies move by the world's own step.
constexpr float kDt = 0.02f;

// The factor is what velocity is multiplied by in one step: drag 5 gives 1 - 5 * 0.02 = 0.9. Drag
// 80 would give -0.6 and reverse the motion, so it is held at 0; drag -3 would give 1.06 and speed
// the body up, so it is held at 1.
TEST(DragFactor, IsOneMinusDragTimesStepClampedToZeroAndOne) {
    struct Case {
        float drag, dt, factor;
    };
    const Case cases[] = {
        {0, kDt, 1}, {5, kDt, 0.9f}, {49, kDt, 0.02f}, {50, kDt, 0}, {80, kDt, 0}, {-3, kDt, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Physics::DragFactor(c.drag, c.dt), c.factor, 1e-6f) << c.drag;
}

// The trajectory predictor steps (v + g·dt)·clamp(1 − drag·dt, 0, 1), then x + v·dt. A thrown
// body with nothing in its way must pass through every predicted point.
TEST_F(BodyTest, ThrownBodyFollowsThePredictedArc) {
    SphereCollider* stick = Sphere("Stick", {0, 1, 0}, 0.1f);
    Rigidbody* rb = Body(stick->GetObject(), false);
    rb->mass = 2;
    rb->drag = 0.5f;
    const vec3 dir = glm::normalize(vec3(0, 0.6f, 0.8f));
    const float force = 10;
    // An impulse is divided by the mass and acts at once: 10 / 2 is a speed of 5, of which 0.8
    // points along z, so z velocity is 4 before any step has run.
    rb->AddForce(dir * force, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb->Velocity().z, dir.z * force / 2);

    vec3 v = dir * (force / 2);
    vec3 x(0, 1, 0);
    const vec3 g(0, -9.81f, 0);
    const float k = std::clamp(1 - 0.5f * kDt, 0.f, 1.f);
    for (int i = 1; i <= 60; ++i) {
        const vec3 before = v;
        // The position below must use the velocity just updated here, not the one from before the
        // step; otherwise the prediction drifts away from the body from the first step on.
        v = (v + g * kDt) * k;
        x = x + v * kDt;
        // Compared exactly, unlike the simulated values below, so the predictor's formula must
        // keep the same order of operations as IntegrateVelocity.
        ASSERT_EQ(Physics::IntegrateVelocity(before, 0.5f, kDt), v) << i;
        Steps();
        const vec3 p = stick->transform().Position();
        ASSERT_NEAR(p.x, x.x, 1e-5f) << "step " << i;
        ASSERT_NEAR(p.y, x.y, 1e-5f) << "step " << i;
        ASSERT_NEAR(p.z, x.z, 1e-5f) << "step " << i;
        ASSERT_NEAR(rb->Velocity().y, v.y, 1e-5f) << "step " << i;
    }
}

// With drag 50 the factor is 1 - 50 * 0.02 = 0. Gravity is added before the factor is applied, so
// it is wiped out too and the ball hangs at y 3 instead of falling.
TEST_F(BodyTest, DragAtOrBeyondOnePerStepStopsTheBodyInPlace) {
    for (float drag : {50.f, 500.f}) {
        SCOPED_TRACE(drag);
        // The drag doubles as the x position, which keeps the second ball clear of the first,
        // still in the world.
        SphereCollider* s = Sphere("Ball", {drag, 3, 0}, 0.2f);
        Rigidbody* rb = Body(s->GetObject(), false);
        rb->drag = drag;
        rb->SetVelocity({3, 4, 0});
        Steps(3);
        EXPECT_EQ(rb->Velocity(), vec3(0));
        EXPECT_EQ(s->transform().Position(), vec3(drag, 3, 0));
    }
}

// Impulse and VelocityChange alter the velocity during the call; Force and Acceleration wait for
// the next step and are scaled by its length. Impulse and Force also divide by the mass, so Force
// gives 4 / 2 * 0.02 = 0.04 where Acceleration gives 4 * 0.02 = 0.08.
TEST_F(BodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float atOnce;     // velocity x right after the call
        float afterStep;  // and after one step
    };
    // Mass 2, a push of 4 along x, no gravity.
    const Case cases[] = {
        {ForceMode::Impulse, 2, 2},
        {ForceMode::VelocityChange, 4, 4},
        {ForceMode::Force, 0, 4.f / 2 * kDt},
        {ForceMode::Acceleration, 0, 4 * kDt},
    };
    std::vector<std::pair<const Case*, Rigidbody*>> bodies;
    float x = 0;
    for (const Case& c : cases) {
        // Each ball is placed 5 further along x, so the four never touch and each velocity comes
        // from its own push alone.
        Rigidbody* rb = Body(Sphere("Ball", {x += 5, 0, 0}, 0.2f)->GetObject(), false, false);
        rb->mass = 2;
        rb->AddForce({4, 0, 0}, c.mode);
        EXPECT_FLOAT_EQ(rb->Velocity().x, c.atOnce) << static_cast<int>(c.mode);
        bodies.push_back({&c, rb});
    }
    Steps();
    for (auto& [c, rb] : bodies)
        EXPECT_FLOAT_EQ(rb->Velocity().x, c->afterStep) << static_cast<int>(c->mode);
    Steps();  // a force lasts one step
    for (auto& [c, rb] : bodies)
        EXPECT_FLOAT_EQ(rb->Velocity().x, c->afterStep) << static_cast<int>(c->mode);
}

TEST_F(BodyTest, GravityIsTheWorldsSetting) {
    EXPECT_EQ(Physics::Gravity(), vec3(0, -9.81f, 0));
    Rigidbody* rb = Body(Sphere("Ball", {0, 10, 0}, 0.2f)->GetObject(), false);
    Rigidbody* floating = Body(Sphere("Balloon", {5, 10, 0}, 0.2f)->GetObject(), false, false);
    // Set after both bodies exist, so the test also shows that a change reaches bodies already
    // made. Ten steps at 1 downward give 10 * 0.02 = 0.2.
    Physics::SetGravity({0, -1, 0});
    EXPECT_EQ(Physics::Gravity(), vec3(0, -1, 0));
    Steps(10);
    EXPECT_NEAR(rb->Velocity().y, -10 * kDt, 1e-5f);
    EXPECT_EQ(floating->Velocity(), vec3(0));
    EXPECT_EQ(floating->transform().Position(), vec3(5, 10, 0));
}

TEST_F(BodyTest, DroppedBodyLandsOnTheFloorAndBothHearTheCollisionOnce) {
    BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SphereCollider* ball = Sphere("Ball", {0, 2, 0}, 0.5f);
    Rigidbody* rb = Body(ball->GetObject(), false);
    Recorder* floorEars = Listen(floor->GetObject());
    Recorder* ballEars = Listen(ball->GetObject());

    Steps(25);  // 0.5 s: still falling (it needs 0.55 s to fall 1.5 units)
    EXPECT_TRUE(events.empty());
    Steps(75);
    // The floor is 1 thick and centred at -0.5, so its top is at 0 and a ball of radius 0.5 rests
    // with its centre at 0.5.
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb->Velocity()), 0.05f);
    // The floor was made first, so it hears first.
    EXPECT_EQ(events, (std::vector<std::string>{"Floor collision Ball", "Ball collision Floor"}));
    ASSERT_EQ(ballEars->collisions.size(), 1u);
    const Collision& c = ballEars->collisions[0];
    EXPECT_EQ(c.collider.Get(), floor);
    // Each side is told about the other one: the floor has no body, so the ball gets null here,
    // while the floor gets the ball's body. The normal points towards the listener, up for the
    // ball and down for the floor.
    EXPECT_EQ(c.rigidbody.Get(), nullptr);
    EXPECT_NEAR(c.normal.y, 1, 1e-3f);
    EXPECT_NEAR(c.point.y, 0, 0.05f);
    ASSERT_EQ(floorEars->collisions.size(), 1u);
    EXPECT_EQ(floorEars->collisions[0].rigidbody.Get(), rb);
    EXPECT_NEAR(floorEars->collisions[0].normal.y, -1, 1e-3f);
}

TEST_F(BodyTest, BodiesMeetKinematicBodiesButKinematicBodiesMeetNoWalls) {
    BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    BoxCollider* platform = Box("Platform", {5, 1, 0}, {2, 0.5f, 2});
    Body(platform->GetObject(), /*kinematic=*/true);
    SphereCollider* ball = Sphere("Ball", {5, 3, 0}, 0.5f);
    Body(ball->GetObject(), false);
    Listen(floor->GetObject());
    Listen(platform->GetObject());
    Listen(ball->GetObject());
    Steps(60);
    // Platform top at 1 + 0.25, plus the ball's radius of 0.5.
    EXPECT_NEAR(ball->transform().Position().y, 1.75f, 0.02f);  // resting on the platform
    EXPECT_EQ(events,
              (std::vector<std::string>{"Platform collision Ball", "Ball collision Platform"}));
    // The kinematic platform pushed into the floor by code: no collision, no push back.
    events.clear();
    // Half the platform's height is 0.25, so it now reaches down to -0.45, well into the floor
    // whose top is at 0.
    platform->transform().SetPosition({5, -0.2f, 0});
    Steps(5);
    EXPECT_EQ(platform->transform().Position(), vec3(5, -0.2f, 0));
    // Events between ball and platform are allowed here; only those that name the floor would be
    // wrong.
    for (const auto& e : events) EXPECT_EQ(e.find("Floor"), std::string::npos) << e;
}

TEST_F(BodyTest, KinematicSwitchAtRunTime) {
    BoxCollider* box = Box("Door", {0, 5, 0}, vec3(1));
    Rigidbody* rb = Body(box->GetObject(), /*kinematic=*/true);
    rb->mass = 2;
    Steps(10);
    EXPECT_EQ(box->transform().Position(), vec3(0, 5, 0));
    rb->AddForce({100, 0, 0}, ForceMode::Impulse);  // ignored while kinematic
    rb->SetVelocity({1, 0, 0});                     // kept for when it turns dynamic
    Steps(5);
    EXPECT_EQ(box->transform().Position(), vec3(0, 5, 0));
    EXPECT_EQ(rb->Velocity(), vec3(1, 0, 0));

    // A kicked door: dynamic, then a force over the next step.
    rb->isKinematic = false;
    rb->AddForce({0, 100, 0});
    Steps();
    // Gravity takes 0.1962 and the force adds 100 / 2 * 0.02 = 1, so the door starts upwards at
    // about 0.80. The x velocity stays at the stored 1; had the earlier impulse counted, it would
    // have gained 50.
    const float vy = -9.81f * kDt + 100.f / 2 * kDt;
    EXPECT_NEAR(rb->Velocity().y, vy, 1e-5f);
    EXPECT_NEAR(rb->Velocity().x, 1, 1e-6f);
    EXPECT_NEAR(box->transform().Position().y, 5 + vy * kDt, 1e-5f);
    // The upward speed is used up after about four steps, so by now the door has fallen back below
    // its start.
    Steps(20);
    EXPECT_LT(box->transform().Position().y, 5.f);

    // Held again: it stays where it is, and goes where code puts it.
    rb->isKinematic = true;
    // One step runs before the position is sampled, so the comparison is between two moments when
    // the body was already kinematic.
    Steps();
    const vec3 held = box->transform().Position();
    Steps(10);
    EXPECT_EQ(box->transform().Position(), held);
    box->transform().SetPosition({3, 3, 3});
    Steps(3);
    EXPECT_EQ(box->transform().Position(), vec3(3, 3, 3));
}

TEST_F(BodyTest, ImmovableBodyStaysPut) {
    SphereCollider* s = Sphere("Arrow", {0, 10, 0}, 0.1f);
    Rigidbody* rb = Body(s->GetObject(), false);
    rb->SetVelocity({20, 0, 0});
    Steps(5);
    rb->SetImmovable(true);
    EXPECT_TRUE(rb->IsImmovable());
    EXPECT_FALSE(rb->IsDynamic());
    EXPECT_EQ(rb->Velocity(), vec3(0));
    const vec3 stuck = s->transform().Position();
    // Unlike a kinematic body, which keeps a velocity set on it, an immovable one still reports
    // zero afterwards.
    rb->SetVelocity({5, 5, 5});
    rb->AddForce({0, 1000, 0}, ForceMode::VelocityChange);
    Steps(20);
    EXPECT_EQ(rb->Velocity(), vec3(0));
    EXPECT_EQ(s->transform().Position(), stuck);
    // Still a collider in the world where it stuck.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(stuck - vec3(0, 0, 5), {0, 0, 1}, &hit));
    EXPECT_EQ(hit.rigidbody.Get(), rb);
    rb->SetImmovable(false);
    Steps(5);
    EXPECT_LT(s->transform().Position().y, stuck.y);
}

TEST_F(BodyTest, Constraints) {
    Rigidbody* spinning = Body(Box("Spinning", {0, 0, 0}, vec3(1))->GetObject(), false, false);
    Rigidbody* frozen = Body(Box("Frozen", {5, 0, 0}, vec3(1))->GetObject(), false, false);
    frozen->constraints = RigidbodyConstraints::FreezeRotation;
    // Gravity stays on for this body alone, so an unchanged y can only come from the frozen axis;
    // z stays free and covers 2 * 0.2 = 0.4.
    Rigidbody* rail = Body(Box("Rail", {10, 0, 0}, vec3(1))->GetObject(), false);
    rail->constraints =
        RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    for (Rigidbody* rb : {spinning, frozen}) rb->SetAngularVelocity({0, 3, 0});
    rail->SetVelocity({0, 0, 2});
    Steps(10);
    // Ten steps at 3 radians per second come to about 0.6 radians, or 34 degrees, if nothing slows
    // the spin; the limit of 10 leaves ample room.
    EXPECT_GT(math::Angle(spinning->transform().Rotation(), quat(1, 0, 0, 0)), 10.f);
    EXPECT_EQ(frozen->transform().Rotation(), quat(1, 0, 0, 0));
    EXPECT_EQ(frozen->AngularVelocity(), vec3(0));
    EXPECT_EQ(rail->transform().Position().y, 0.f);
    EXPECT_NEAR(rail->transform().Position().z, 2 * 10 * kDt, 1e-5f);
}

TEST_F(BodyTest, ChildCollidersMoveWithTheirBody) {
    Object* root = Make("Crate", {0, 10, 0});
    Rigidbody* rb = Body(root, false);
    // The lid has no body of its own. It must follow the crate's, and a ray that hits it must
    // report that body. Its top lies 1 + 0.25 above the crate's position.
    BoxCollider* lid = Box("Lid", {0, 11, 0}, vec3(0.5f), false, root);
    Steps(10);
    const vec3 p = root->transform().Position();
    EXPECT_LT(p.y, 10.f);
    EXPECT_NEAR(lid->transform().Position().y, p.y + 1, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.collider.Get(), lid);
    EXPECT_EQ(hit.rigidbody.Get(), rb);
    EXPECT_NEAR(hit.point.y, p.y + 1.25f, 1e-4f);
}

// Each run builds and destroys its own world, and only plain numbers leave it. They are compared
// exactly, so a difference in the last bit of one coordinate fails the test.
TEST(BodyDeterminism, SameRunsGiveTheSameResult) {
    auto run = [] {
        test::TestWorld w;
        w.dt = 0.02f;
        Object* floor = w.Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
        std::vector<Transform*> boxes;
        for (int i = 0; i < 5; ++i) {
            Object* o = w.Create("Box");
            // The boxes overlap sideways, start at rising heights and are tilted, so the result
            // depends on contacts and not just on free fall.
            o->transform().SetPosition({i * 0.3f, 1.f + i * 1.1f, 0});
            o->transform().SetEulerAngles({10.f * i, 20.f * i, 0});
            o->AddComponent<BoxCollider>();
            o->AddComponent<Rigidbody>();
            boxes.push_back(&o->transform());
        }
        w.Step(150);
        std::vector<float> out;
        for (Transform* t : boxes) {
            const vec3 p = t->Position();
            const quat q = t->Rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace physics_test
