// Kicked doors: physics push or opening animation, the glass timer and its shatter, the kick
// leg's event opening the player's current door.
#include <gtest/gtest.h>

#include "level/Door.h"
#include "level/DoorEvent.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Math.h"
#include "player/PlayerController.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

constexpr float kStep = 0.02f;  // one physics step per frame

class DoorTest : public ::testing::Test {
protected:
    DoorTest() { tw.dt = kStep; }
    test::TestWorld tw;

    Object* MakePlayer(float yaw = 0.f) {
        Object* p = tw.Create("Player");
        p->SetTag("Player");
        p->transform().SetRotation(math::Euler(vec3(0, yaw, 0)));
        return p;
    }
    // A door leaf with a box collider, a body without gravity (the push reads plainly), and
    // an intact and a shattered pane.
    Door* MakeDoor(bool rigid, bool anim, bool glass = false) {
        Object* o = tw.Create("Door");
        o->AddComponent<BoxCollider>()->size = vec3(1.1f, 2.3f, 0.1f);
        auto* body = o->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* animator = o->AddComponent<Animator>();
        animator->SetEnabled(false);
        Door* d = o->AddComponent<Door>();
        d->RigidOpen = rigid;
        d->AnimOpen = anim;
        d->kickForce = 50.f;
        d->haveGlass = glass;
        d->breakTimer = 1.f;
        d->classicGlass = tw.Create("Pane", o);
        Object* shattered = tw.Create("Shattered", o);
        shattered->SetActive(false);
        d->breakableGlass = shattered;
        return d;
    }
    Collision WallContact(const std::string& layer = "Wall") {
        Object* w = tw.Create("Wall");
        w->SetLayer(Layers::NameToLayer(layer));
        Collision c;
        c.collider = w->AddComponent<BoxCollider>();
        return c;
    }
    static bool Dynamic(Door* d) { return !d->GetComponent<Rigidbody>()->isKinematic; }
    static bool Animating(Door* d) { return d->GetComponent<Animator>()->Enabled(); }
    static bool Shattered(Door* d) {
        return d->breakableGlass->ActiveSelf() && !d->classicGlass->ActiveSelf();
    }
};

TEST_F(DoorTest, OpensByPhysicsOrAnimationNeverBoth) {
    struct Case {
        bool rigid, anim, dynamic, animating;
    };
    const Case cases[] = {
        {true, false, true, false},
        {false, true, false, true},
        {true, true, true, false},  // the physics door wins
        {false, false, false, false},
    };
    MakePlayer();
    for (const Case& c : cases) {
        Door* d = MakeDoor(c.rigid, c.anim);
        tw.Step();
        d->Open();
        tw.Step();
        EXPECT_EQ(Dynamic(d), c.dynamic) << c.rigid << c.anim;
        EXPECT_EQ(Animating(d), c.animating) << c.rigid << c.anim;
    }
}

TEST_F(DoorTest, PushIsThePlayersFacingTimesKickForce) {
    MakePlayer(90.f);  // facing +x
    Door* d = MakeDoor(true, false);
    d->GetComponent<Rigidbody>()->mass = 5.f;
    tw.Step();
    d->Open();
    tw.Step();
    const vec3 v = d->GetComponent<Rigidbody>()->Velocity();
    EXPECT_NEAR(v.x, 50.f / 5.f * kStep, 1e-4f);
    EXPECT_NEAR(v.z, 0.f, 1e-4f);
    tw.Step(10);
    EXPECT_GT(d->transform().Position().x, 0.f);
}

TEST_F(DoorTest, WithoutAPlayerTheKickDoesNothing) {
    Door* d = MakeDoor(true, false, true);
    tw.Step();
    d->Open();
    tw.Advance(6.f);
    EXPECT_FALSE(Dynamic(d));
    EXPECT_FALSE(Shattered(d));
}

TEST_F(DoorTest, BodyIsAddedHeldWhenMissing) {
    MakePlayer();
    Object* o = tw.Create("Door");
    Door* d = o->AddComponent<Door>();
    d->RigidOpen = true;
    d->kickForce = 10.f;
    tw.Step();
    auto* body = o->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(d->doorBody.Get(), body);
    d->Open();
    EXPECT_FALSE(body->isKinematic);
}

// Wall contacts before breakTimer do nothing; from then on the first one shatters the pane;
// without any, it shatters breakTimer + 4 s after the kick.
TEST_F(DoorTest, GlassShattersInsideItsWindowOnly) {
    struct Case {
        float contactAt;  // seconds after the kick, < 0: no contact
        float shatteredBy;
    };
    const Case cases[] = {{0.5f, 5.f}, {1.2f, 1.2f}, {4.9f, 4.9f}, {-1.f, 5.f}};
    MakePlayer();
    for (const Case& c : cases) {
        Door* d = MakeDoor(true, false, true);
        const Collision wall = WallContact();
        tw.Step();
        d->Open();
        float t = 0.f;
        bool touched = false;
        while (t < 6.f && !Shattered(d)) {
            tw.Step();
            t += kStep;
            if (!touched && c.contactAt >= 0.f && t >= c.contactAt) {
                touched = true;
                d->OnCollisionEnter(wall);
                if (c.contactAt < 1.f) {
                    EXPECT_FALSE(Shattered(d)) << "too early";
                }
            }
        }
        EXPECT_TRUE(Shattered(d)) << c.contactAt;
        EXPECT_NEAR(t, c.shatteredBy, 2 * kStep) << c.contactAt;
    }
}

TEST_F(DoorTest, OnlyWallsShatterAndOnlyOnce) {
    MakePlayer();
    Door* d = MakeDoor(true, false, true);
    d->breakTimer = 0.f;
    tw.Step();
    d->Open();
    tw.Step();
    EXPECT_TRUE(d->canBreakable);
    d->OnCollisionEnter(WallContact("Default"));
    EXPECT_FALSE(Shattered(d));
    d->OnCollisionEnter(WallContact());
    EXPECT_TRUE(Shattered(d));

    // Shattering again changes nothing, even after the timer's last call.
    d->classicGlass->SetActive(true);
    d->OnCollisionEnter(WallContact());
    tw.Advance(5.f);
    EXPECT_TRUE(d->classicGlass->ActiveSelf());
}

TEST_F(DoorTest, DoorWithoutGlassIgnoresWalls) {
    MakePlayer();
    Door* d = MakeDoor(true, false, false);
    d->canBreakable = true;
    tw.Step();
    d->Open();
    d->OnCollisionEnter(WallContact());
    tw.Advance(6.f);
    EXPECT_FALSE(Shattered(d));
}

// A real flight: the kicked door hits a wall on the "Wall" layer and its glass breaks.
TEST_F(DoorTest, KickedIntoAWallTheGlassBreaks) {
    MakePlayer();
    Door* d = MakeDoor(true, false, true);
    d->breakTimer = 0.f;
    d->kickForce = 300.f;
    Object* wall = tw.Create("Wall");
    wall->SetLayer(Layers::NameToLayer("Wall"));
    wall->transform().SetPosition({0, 0, 2.f});
    wall->AddComponent<BoxCollider>()->size = vec3(4, 4, 0.5f);
    tw.Step();
    d->Open();
    tw.Advance(1.f);
    EXPECT_TRUE(Shattered(d));
    EXPECT_LT(d->transform().Position().z, 2.f);  // stopped by the wall
}

// The leg's kick clip calls DoorEvent.OpenDoor once, with the foot forward.
TEST_F(DoorTest, KickClipOpensTheCurrentDoorOnce) {
    Object* player = MakePlayer();
    auto* pc = player->AddComponent<PlayerController>();
    Door* d = MakeDoor(true, false);
    d->kickForce = 10.f;
    Object* leg = tw.Create("KickLeg", player);
    tw.Create("Leg", leg);
    auto* legAnim = leg->AddComponent<Animator>();
    legAnim->SetController("player/kick");
    ASSERT_TRUE(legAnim->HasController());
    leg->AddComponent<DoorEvent>();
    tw.Step();

    pc->currentDoor = d;
    legAnim->SetTrigger("Kick");
    tw.Advance(0.2f);
    EXPECT_FALSE(Dynamic(d)) << "opened before the foot lands";
    tw.Advance(1.f);
    ASSERT_TRUE(Dynamic(d));
    // One push of 10 over one step of a unit mass: opened exactly once.
    EXPECT_NEAR(d->GetComponent<Rigidbody>()->Velocity().z, 10.f * kStep, 1e-4f);
    EXPECT_TRUE(legAnim->IsInState("Rest"));
}

TEST_F(DoorTest, KickEventWithoutADoorOrPlayerIsHarmless) {
    Object* leg = tw.Create("KickLeg");
    auto* ev = leg->AddComponent<DoorEvent>();
    ev->OpenDoor();  // no player at all
    auto* pc = MakePlayer()->AddComponent<PlayerController>();
    tw.Step();
    ev->OpenDoor();  // a player with no door
    Door* d = MakeDoor(true, false);
    pc->currentDoor = d;
    tw.Step();
    d->GetObject()->GetWorld()->DestroyObject(d->GetObject());
    tw.Step();
    ev->OpenDoor();  // its door is gone
    EXPECT_FALSE(pc->currentDoor);
}

}  // namespace
