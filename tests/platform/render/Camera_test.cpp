/*
 * Checks how cameras turn pixels into rays and world points, how the main camera is picked, and
 * how virtual cameras and impulses drive a camera's pose. A CameraBrain on the camera's object
 * picks one VirtualCamera per step and hands its placement and lens to the Camera. A
 * CameraImpulseSource starts a shake, and a CameraImpulseListener on the camera's object adds it
 * to the local pose and later takes it away. Most changes show only after the test world has been
 * stepped. Pixel expectations rest on the 1080 by 1920 screen that the fixture sets.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/input/Screen.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/CameraImpulseListener.h"
#include "platform/render/CameraImpulseSource.h"
#include "platform/render/CameraSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Registry.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

constexpr float kEps = 1e-4f;

// Compares axis by axis, so a failure names the component that is off. The reported line lies in
// this helper, which is why loops over cases add a SCOPED_TRACE.
void ExpectNear(const vec3& a, const vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    // The screen size is global state. It is set before each test and again afterwards, so a test
    // that changes it doesn't affect the next.
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void TearDown() override { Screen::SetSize(1080, 1920); }
    test::TestWorld tw;
};

// ------------------------------------------------------------------ projection

TEST_F(CameraTest, ScreenPointToRayThroughCentreAndCorners) {
    Camera* cam = tw.Make<Camera>("Cam");
    // The camera's field of view is not set here, so the test also pins its default of 60 degrees,
    // vertical. Half of it gives a slope of about 0.577 up and, times the aspect of 0.5625, about
    // 0.325 sideways.
    const float tanHalf = std::tan(30.f * math::kDeg2Rad);
    const float aspect = 1080.f / 1920.f;
    struct Case {
        vec2 pixel;
        vec3 direction;  // unnormalised, camera looking along +z from the origin
    };
    const Case cases[] = {
        {{540, 960}, {0, 0, 1}},
        {{0, 0}, {-tanHalf * aspect, -tanHalf, 1}},
        {{1080, 0}, {tanHalf * aspect, -tanHalf, 1}},
        {{0, 1920}, {-tanHalf * aspect, tanHalf, 1}},
        {{1080, 1920}, {tanHalf * aspect, tanHalf, 1}},
        {{540, 1920}, {0, tanHalf, 1}},  // top centre: half the vertical field of view up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pixel " << c.pixel.x << "," << c.pixel.y);
        const Ray r = cam->ScreenPointToRay(c.pixel);
        ExpectNear(r.direction, glm::normalize(c.direction));
        // The ray starts on the near plane.
        EXPECT_NEAR(r.origin.z, cam->nearClipPlane, kEps);
    }
    EXPECT_NEAR(math::Angle(cam->ScreenPointToRay(vec2(540, 1920)).direction, math::kForward), 30.f,
                1e-3f);
}

// A yaw of 90 degrees turns forward from +z to +x, so the offset to the near plane must turn with
// it and show up in x.
TEST_F(CameraTest, RayFollowsTheCameraPlacement) {
    Camera* cam = tw.Make<Camera>("Cam");
    cam->transform().SetPosition({3, 2, -5});
    cam->transform().SetEulerAngles({0, 90, 0});  // looking along +x
    const Ray r = cam->ScreenPointToRay(vec2(540, 960));
    ExpectNear(r.direction, {1, 0, 0});
    ExpectNear(r.origin, vec3(3, 2, -5) + vec3(cam->nearClipPlane, 0, 0));
    // Right of the screen centre is the camera's right: -z when looking along +x.
    EXPECT_LT(cam->ScreenPointToRay(vec2(1000, 960)).direction.z, 0.f);
    // A negative pitch looks up.
    cam->transform().SetEulerAngles({-20, 0, 0});
    EXPECT_GT(cam->ScreenPointToRay(vec2(540, 960)).direction.y, 0.f);
}

// Checks one projection in three independent ways: back through ScreenToWorldPoint, along the
// pixel's ray, and through the renderer's matrix. All must agree, or picking and drawing would
// drift apart.
TEST_F(CameraTest, WorldToScreenRoundTripsAndMatchesTheMatrices) {
    Camera* cam = tw.Make<Camera>("Cam");
    cam->transform().SetPosition({1, 4, -10});
    // Pitch, yaw and roll are all non-zero, so a swapped axis or sign can't go unnoticed.
    cam->transform().SetEulerAngles({15, -30, 5});
    cam->fieldOfView = 50.f;
    const vec3 points[] = {{0, 0, 0}, {2, 5, 3}, {-6, 1, 20}, {1, 4, 40}};
    for (const vec3& p : points) {
        SCOPED_TRACE(::testing::Message() << "point " << p.x << "," << p.y << "," << p.z);
        const vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.f);
        // The pixel alone gives just a ray; the depth in s.z is what brings back the exact point,
        // so the whole vector is passed.
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
        // The ray through that pixel passes through the point.
        const Ray r = cam->ScreenPointToRay(vec2(s));
        const vec3 toPoint = glm::normalize(p - r.origin);
        EXPECT_GT(glm::dot(toPoint, r.direction), 0.99999f);
        // What the renderer's matrices make of it lands on the same pixel.
        const vec4 clip = cam->ViewProjectionMatrix() * vec4(p, 1.f);
        const vec3 ndc = vec3(clip) / clip.w;
        // Maps -1..1 to pixels: 0 becomes 540, the middle of the width. The y line below has no
        // flip, because pixel y counts upwards from the bottom edge.
        EXPECT_NEAR((ndc.x + 1.f) * 0.5f * 1080.f, s.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1.f) * 0.5f * 1920.f, s.y, 0.05f);
    }
    // Depth: the near plane maps to -1, the far plane to +1.
    const vec3 fwd = cam->transform().Forward(), eye = cam->transform().Position();
    // Depth after the perspective divide for a point d units straight ahead of the eye.
    auto depth = [&](float d) {
        const vec4 c = cam->ViewProjectionMatrix() * vec4(eye + fwd * d, 1.f);
        return c.z / c.w;
    };
    EXPECT_NEAR(depth(cam->nearClipPlane), -1.f, 1e-4f);
    EXPECT_NEAR(depth(cam->farClipPlane), 1.f, 1e-3f);
    // A point behind the camera has a negative depth.
    EXPECT_LT(cam->WorldToScreenPoint(eye - fwd * 3.f).z, 0.f);
}

// The tagged camera wins while it is enabled, then another enabled one, and with none left the
// result is null. A disabled component and an inactive object both drop out.
TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = tw.Make<Camera>("First");
    EXPECT_EQ(Camera::Main(), first);
    Object* mainObj = tw.Create("Main");
    mainObj->SetTag("MainCamera");
    Camera* tagged = mainObj->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    first->GetObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), tagged);
    Destroy(mainObj);
    // The destroyed camera is looked up after a step, which gives the destruction time to take
    // effect.
    tw.Step();
    EXPECT_EQ(Camera::Main(), nullptr);
}

// ------------------------------------------------------------------ virtual cameras

TEST_F(CameraTest, BrainHandsTheHighestPriorityVirtualCameraToTheCamera) {
    // Camera and brain share one object, while each virtual camera has its own. The brain's choice
    // is read after a step each time: 10 beats 5, then 20 beats 10, then the other takes over when
    // the winner is switched off.
    Object* camObj = tw.Create("Main");
    Camera* cam = camObj->AddComponent<Camera>();
    CameraBrain* brain = camObj->AddComponent<CameraBrain>();
    VirtualCamera* normal = tw.Make<VirtualCamera>("Normal");
    normal->transform().SetPosition({0, 1, 0});
    normal->priority = 10;
    normal->fieldOfView = 60.f;
    VirtualCamera* scope = tw.Make<VirtualCamera>("Scope");
    scope->transform().SetPosition({0, 1, 0.5f});
    scope->priority = 5;
    // Differs from the other lens, so the camera's field of view tells which virtual camera was
    // applied.
    scope->fieldOfView = 19.f;

    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), normal);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.f);
    ExpectNear(cam->transform().Position(), {0, 1, 0});

    scope->priority = 20;
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), scope);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 19.f);
    ExpectNear(cam->transform().Position(), {0, 1, 0.5f});

    // A virtual camera that is switched off no longer counts.
    scope->GetObject()->SetActive(false);
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), normal);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.f);

    // On a tie the one enabled last wins.
    scope->priority = 10;
    scope->GetObject()->SetActive(true);
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), scope);

    // The lens alone switches too (the sniper's 60 <-> 19 on one virtual camera).
    scope->fieldOfView = 60.f;
    tw.Step();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.f);

    // With none live the camera keeps what it had.
    normal->SetEnabled(false);
    scope->SetEnabled(false);
    // Unlike the 60 that both virtual cameras carry, so a brain that still wrote a lens would be
    // caught.
    cam->fieldOfView = 45.f;
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.f);
}

TEST_F(CameraTest, VirtualCameraFollowsAndLooksAt) {
    Object* camObj = tw.Create("Main");
    Camera* cam = camObj->AddComponent<Camera>();
    CameraBrain* brain = camObj->AddComponent<CameraBrain>();
    Object* target = tw.Create("Target");
    target->transform().SetPosition({10, 0, 10});
    target->transform().SetEulerAngles({0, 90, 0});
    Object* boss = tw.Create("Boss");
    boss->transform().SetPosition({10, 0, 30});
    VirtualCamera* v = tw.Make<VirtualCamera>("Intro");
    v->follow = target;
    v->lookAt = boss;
    // With the target turned 90 degrees, 4 behind it means -4 in x: (10, 0, 10) becomes (6, 2,
    // 10).
    v->followOffset = {0, 2, -4};  // behind the target, in its frame (it faces +x)

    tw.Step();
    ExpectNear(cam->transform().Position(), {6, 2, 10});
    // Aimed from the camera's own new place, not from the target: (10, 0, 30) minus (6, 2, 10) is
    // (4, -2, 20).
    ExpectNear(cam->transform().Forward(), glm::normalize(vec3(4, -2, 20)));

    // With controlTransform off only the lens is taken.
    brain->controlTransform = false;
    // Moved away by hand; a brain that still controlled the transform would pull it back to the
    // follow position.
    camObj->transform().SetPosition({0, 0, 0});
    v->fieldOfView = 33.f;
    tw.Step();
    ExpectNear(cam->transform().Position(), {0, 0, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 33.f);
}

// ------------------------------------------------------------------ impulses

struct ShakeRig {
    // Plain pointers to things living in the test world, so a rig is usable only as long as that
    // world.
    Object* rig;
    Object* camObj;
    CameraImpulseListener* listener;
    CameraImpulseSource* source;
};

// Puts the camera under a parent that is itself moved and turned, so local and world pose differ
// and a shake applied in the wrong space would show.
ShakeRig MakeShakeRig(test::TestWorld& tw) {
    ShakeRig r;
    r.rig = tw.Create("Rig");
    r.rig->transform().SetPosition({2, 1, -3});
    r.rig->transform().SetEulerAngles({0, 35, 0});
    r.camObj = tw.Create("Camera", r.rig);
    r.camObj->AddComponent<Camera>();
    r.listener = r.camObj->AddComponent<CameraImpulseListener>();
    // ImpulseIsAFunctionOfGameTime repeats this position as its `rest`; change both together.
    r.camObj->transform().SetLocalPosition({0.1f, 1.6f, 0.2f});
    r.camObj->transform().SetLocalEulerAngles({7, -3, 0});
    r.source = tw.Make<CameraImpulseSource>("Shaker");
    return r;
}

// The rest pose is compared with exact equality. Taking the last offset away again could leave a
// rounding error, and over many shakes the camera would creep from its place.
TEST_F(CameraTest, ImpulseShakesThenRestoresTheExactRestPose) {
    ShakeRig r = MakeShakeRig(tw);
    const vec3 restPos = r.camObj->transform().LocalPosition();
    const quat restRot = r.camObj->transform().LocalRotation();

    r.source->GenerateImpulseWithForce(2.f);
    tw.Step();
    EXPECT_TRUE(r.listener->IsShaking());
    const vec3 kicked = r.camObj->transform().LocalPosition();
    EXPECT_GT(glm::length(kicked - restPos), 0.01f);
    EXPECT_NE(r.camObj->transform().LocalRotation(), restRot);

    // The shake gets smaller as it fades.
    float early = 0.f, late = 0.f;
    // A shake swings through its rest position, so a single frame could happen to be small. The
    // largest of steps 2 to 4 is compared with the largest of steps 15 to 17.
    for (int i = 0; i < 3; ++i) {
        tw.Step();
        early = std::max(early, glm::length(r.camObj->transform().LocalPosition() - restPos));
    }
    for (int i = 0; i < 10; ++i) tw.Step();
    for (int i = 0; i < 3; ++i) {
        tw.Step();
        late = std::max(late, glm::length(r.camObj->transform().LocalPosition() - restPos));
    }
    EXPECT_LT(late, early);

    tw.Advance(0.5f);
    EXPECT_FALSE(r.listener->IsShaking());
    EXPECT_EQ(r.camObj->transform().LocalPosition(), restPos);
    EXPECT_EQ(r.camObj->transform().LocalRotation(), restRot);
    // The system must also count the impulse as over, not just the listener.
    EXPECT_EQ(tw.world.GetSystem<CameraSystem>()->ActiveImpulseCount(Time::GameTime()), 0u);
}

// The pose depends on the age of the impulse in game time, not on how many frames were drawn.
TEST_F(CameraTest, ImpulseIsAFunctionOfGameTime) {
    ShakeRig r = MakeShakeRig(tw);
    r.source->GenerateImpulseAt(r.camObj->transform().Position(), vec3(0, -1.5f, 0.5f));
    tw.Step(2);
    // Paused (time scale 0), the camera holds its shaken pose frame after frame.
    Time::SetTimeScale(0.f);
    tw.Step();
    const vec3 held = r.camObj->transform().LocalPosition();
    tw.Step(5);
    EXPECT_EQ(r.camObj->transform().LocalPosition(), held);
    // The time scale is global, so it has to be put back, both for the rest of this test and for
    // those after it.
    Time::SetTimeScale(1.f);

    // The same impulse at the same age gives the same pose.
    const vec3 rest = vec3(0.1f, 1.6f, 0.2f);
    // Waits until the first impulse has died away. Both trials below then start from rest and are
    // sampled at the same age of two steps.
    tw.Advance(1.f);
    EXPECT_EQ(r.camObj->transform().LocalPosition(), rest);
    r.source->GenerateImpulseAt(r.camObj->transform().Position(), vec3(0, -1.5f, 0.5f));
    tw.Step(2);
    const vec3 first = r.camObj->transform().LocalPosition();
    tw.Advance(1.f);
    r.source->GenerateImpulseAt(r.camObj->transform().Position(), vec3(0, -1.5f, 0.5f));
    tw.Step(2);
    // Not an exact comparison: the two impulses start at different game times, so working out
    // their age may round differently.
    EXPECT_NEAR(glm::length(r.camObj->transform().LocalPosition() - first), 0.f, 1e-6f);
}

// A pose written from outside during a shake must be taken as the new rest pose, not overwritten
// by the old one when the shake ends.
TEST_F(CameraTest, PlacementDuringAShakeBecomesTheNewRest) {
    ShakeRig r = MakeShakeRig(tw);
    r.source->GenerateImpulseWithForce(1.f);
    tw.Step(3);
    // Aiming code (or a brain) places the camera in the middle of the shake.
    const vec3 moved(0, 2, 0);
    r.camObj->transform().SetLocalPosition(moved);
    r.camObj->transform().SetLocalRotation(quat(1, 0, 0, 0));
    tw.Advance(1.f);
    EXPECT_EQ(r.camObj->transform().LocalPosition(), moved);
    EXPECT_EQ(r.camObj->transform().LocalRotation(), quat(1, 0, 0, 0));
}

TEST_F(CameraTest, ImpulsesOutOfReachAndDisabledListenersDoNotShake) {
    ShakeRig r = MakeShakeRig(tw);
    const vec3 rest = r.camObj->transform().LocalPosition();
    r.source->impactRadius = 5.f;
    r.source->dissipationDistance = 5.f;
    // About 103 units from the camera, far beyond the radius of 5 and the 5 over which the force
    // fades.
    r.source->GenerateImpulseAt(vec3(0, 0, 100), 3.f);
    tw.Step(2);
    EXPECT_EQ(r.camObj->transform().LocalPosition(), rest);

    // A listener switched off mid-shake leaves the camera at rest.
    r.source->GenerateImpulseAt(r.camObj->transform().Position(), 3.f);
    tw.Step(2);
    EXPECT_NE(r.camObj->transform().LocalPosition(), rest);
    // The rest pose has to be back at once, so it is checked before the next step. The steps after
    // it show that the listener stays out of the way.
    r.listener->SetEnabled(false);
    EXPECT_EQ(r.camObj->transform().LocalPosition(), rest);
    tw.Step(2);
    EXPECT_EQ(r.camObj->transform().LocalPosition(), rest);
}

TEST_F(CameraTest, GenerateImpulseIsCallableFromSceneData) {
    ShakeRig r = MakeShakeRig(tw);
    const vec3 rest = r.camObj->transform().LocalPosition();
    // The function is found by its name as a string, so renaming it without its registration
    // breaks this test, not the build.
    EXPECT_EQ(Registry::Call(r.source->GetObject(), "GenerateImpulse", Value(2.f)), 1);
    tw.Step();
    EXPECT_NE(r.camObj->transform().LocalPosition(), rest);
    // A strength of 0 is no impulse.
    tw.Advance(1.f);
    // The wait above lets the first impulse end; its remains would otherwise break the exact
    // comparison with the rest pose.
    Registry::Call(r.source->GetObject(), "GenerateImpulse", Value(0.f));
    tw.Step();
    EXPECT_EQ(r.camObj->transform().LocalPosition(), rest);
}

}  // namespace
