// The closed-form arcs (TrajectoryController, TrajectoryPelka): where they fall, where they hit,
// how the line is laid out, how the controller steers and throws.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/SceneFile.h"
#include "support/TestWorld.h"
#include "weapons/TrajectoryController.h"
#include "weapons/TrajectoryPelka.h"

namespace {

using namespace platform;

BallisticArc Arc(const vec3& p, const vec3& v, float yLimit = 0.f) {
    return BallisticArc::At(p, v, 9.81f, yLimit, 20, static_cast<int>(Layers::kDefaultRaycastMask));
}

void Box(test::TestWorld& w, const vec3& centre, const vec3& size) {
    Object* o = w.Create("Box");
    o->transform().SetPosition(centre);
    o->AddComponent<BoxCollider>()->size = size;
}

TEST(BallisticArc, FallsToItsLimitWithoutSurfaces) {
    test::TestWorld w;
    const BallisticArc arc = Arc({1, 10, 0}, {2, 0, 3});
    const float fall = std::sqrt(2.f * 10.f / 9.81f);
    EXPECT_NEAR(arc.FallTime(), fall, 1e-5f);
    const vec3 end = arc.HitPosition();
    EXPECT_NEAR(end.y, 0.f, 1e-4f);
    EXPECT_NEAR(end.x, 1 + 2 * fall, 1e-4f);
    EXPECT_NEAR(end.z, 3 * fall, 1e-4f);
}

// The first surface on the way down wins; the drawn line runs from the start to it, its last
// point on the surface. Straight ahead (no sideways speed at all) the line must not collapse.
TEST(BallisticArc, LineRunsFromTheStartToTheFirstSurface) {
    test::TestWorld w;
    Box(w, {0, 0, 6.5f}, {20, 20, 1});  // wall face at z = 6
    Box(w, {0, -5, 0}, {40, 1, 40});
    for (const vec3 v : {vec3(0, 3, 8), vec3(1.5f, 3, 8), vec3(-0.00005f, 3, 8)}) {
        SCOPED_TRACE(v.x);
        Object* o = w.Create("Line");
        auto* line = o->AddComponent<LineRenderer>();
        const BallisticArc arc = Arc({0, 1, 0}, v, -10.f);
        const vec3 hit = arc.Draw(line, 10);
        EXPECT_NEAR(hit.z, 6.f, 1e-3f);
        ASSERT_EQ(line->PositionCount(), 11);
        EXPECT_EQ(line->GetPosition(0), vec3(0, 1, 0));
        // The last point is the arc at the hit's time: the same x and z, and a height off by
        // no more than the sag of one tested segment (the hit lies on its chord).
        const vec3 last = line->GetPosition(10);
        EXPECT_NEAR(last.x, hit.x, 1e-3f);
        EXPECT_NEAR(last.z, hit.z, 1e-3f);
        EXPECT_NEAR(last.y, hit.y, 0.02f);
        for (int k = 0; k < 11; ++k) ASSERT_TRUE(std::isfinite(line->GetPosition(k).y)) << k;
    }
}

// A start below the limit with no rise has no real fall time: the arc ends where it starts
// instead of turning into NaN.
TEST(BallisticArc, StartBelowTheLimitStaysFinite) {
    test::TestWorld w;
    const BallisticArc arc = Arc({0, -3, 0}, {0, 0, 4});
    EXPECT_EQ(arc.FallTime(), 0.f);
    EXPECT_EQ(arc.HitPosition(), vec3(0, -3, 0));
}

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() {
        tw.dt = 0.02f;
        Object* cam = tw.Create("Camera");
        cam->AddComponent<Camera>();
        controller = tw.Make<TrajectoryController>("Thrower");
        controller->playerCamera = cam;
        controller->velocity = {2, 0, 6};
        controller->maxZVelocity = 7;
        controller->increaseRate = 2;
    }
    test::TestWorld tw;
    TrajectoryController* controller;
};

// Facing +z the steering pulls the sideways speed to -0.5 and the upward speed to 4; only a
// held button raises the forward speed, at increaseRate per second up to maxZVelocity.
TEST_F(ControllerTest, SteersTowardsTheCameraAndSpeedsUpWhileHeld) {
    tw.Advance(4);
    EXPECT_NEAR(controller->velocity.x, -0.5f, 1e-3f);
    EXPECT_NEAR(controller->velocity.y, 4.f, 1e-3f);
    EXPECT_EQ(controller->velocity.z, 6.f);
    tw.Down(500, 500);
    tw.Advance(0.3f);
    EXPECT_TRUE(controller->isMousePressed);
    EXPECT_NEAR(controller->velocity.z, 6.6f, 0.05f);
    tw.Advance(1);
    EXPECT_EQ(controller->velocity.z, 7.f);
    tw.Up();
    tw.Step();
    EXPECT_FALSE(controller->isMousePressed);
}

TEST_F(ControllerTest, ThrowLaunchesWithTheArcVelocityOncePerSpawnDelay) {
    std::string error;
    auto stick = TemplateAsset::Load("throwables/DynamiteStick", &error);
    ASSERT_TRUE(stick) << error;
    controller->projectileTemplate = {"throwables/DynamiteStick", stick};
    controller->spawnDelay = 0.5f;
    auto thrown = [&] { return tw.world.FindObjectsOfType<Rigidbody>().size(); };
    controller->ThrowDynamite();
    ASSERT_EQ(thrown(), 1u);
    EXPECT_EQ(tw.world.FindObjectOfType<Rigidbody>()->Velocity(), controller->velocity);
    controller->ThrowDynamite();  // still within the delay
    EXPECT_EQ(thrown(), 1u);
    tw.Advance(0.55f);
    controller->ThrowDynamite();
    EXPECT_EQ(thrown(), 2u);
}

// The pelka points its velocity, as a unit vector, at where its arc came down.
TEST(TrajectoryPelka, AimsItsVelocityAtTheHit) {
    test::TestWorld w;
    Box(w, {0, -0.5f, 0}, {40, 1, 40});  // ground face at y = 0
    auto* pelka = w.Make<TrajectoryPelka>("Pelka");
    pelka->transform().SetPosition({0, 2, 0});
    pelka->line = pelka->GetObject()->AddComponent<LineRenderer>();
    pelka->velocity = {0, 2, 5};
    pelka->yLimit = -5;
    const vec3 hit = pelka->Arc().HitPosition();
    w.Step();
    EXPECT_NEAR(hit.y, 0.f, 1e-3f);
    EXPECT_NEAR(glm::length(pelka->velocity), 1.f, 1e-5f);
    const vec3 want = glm::normalize(hit - vec3(0, 2, 0));
    EXPECT_NEAR(glm::length(pelka->velocity - want), 0.f, 1e-4f);
}

}  // namespace
