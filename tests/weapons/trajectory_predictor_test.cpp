// The predicted arc: it steps the physics of the thrown body, stops at the first surface and
// marks the landing point; a real throw lands where the marker says.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/SceneFile.h"
#include "support/TestWorld.h"
#include "weapons/ProjectileThrow.h"
#include "weapons/TrajectoryPredictor.h"

namespace {

using namespace platform;

class PredictorTest : public ::testing::Test {
protected:
    PredictorTest() {
        tw.dt = 0.02f;  // one physics step per frame
        rig = tw.Create("Rig");
        line = rig->AddComponent<LineRenderer>();
        predictor = rig->AddComponent<TrajectoryPredictor>();
        marker = tw.Create("Marker");
        predictor->hitMarker = marker;
        tw.Step();  // Start: the line is taken from the rig
    }

    void Wall(const vec3& centre, const vec3& size) {
        Object* o = tw.Create("Wall");
        o->transform().SetPosition(centre);
        o->AddComponent<BoxCollider>()->size = size;
    }

    static ProjectileProperties Throw(const vec3& dir, float speed, float mass = 1, float drag = 0,
                                      const vec3& from = vec3(0)) {
        ProjectileProperties p;
        p.direction = glm::normalize(dir);
        p.initialPosition = from;
        p.initialSpeed = speed;
        p.mass = mass;
        p.drag = drag;
        return p;
    }

    vec3 Last() const { return line->GetPosition(line->PositionCount() - 1); }

    test::TestWorld tw;
    Object* rig;
    LineRenderer* line;
    TrajectoryPredictor* predictor;
    Object* marker;
};

void ExpectNear(const vec3& a, const vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A wall 1 unit ahead: the line is cut where it meets the wall, and the marker sits 0.025 in
// front of it, facing out. At 60 the first step already passes the wall, so the start point
// itself is replaced by the hit.
TEST_F(PredictorTest, WallOneUnitAwayEndsTheLineOnItsSurface) {
    Wall({0, 0, 1.5f}, {10, 10, 1});  // front face at z = 1
    struct Case {
        float speed;
        int count;
    } cases[] = {{40, 2}, {60, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        predictor->PredictTrajectory(Throw({0, 0, 1}, c.speed));
        ASSERT_EQ(line->PositionCount(), c.count);
        if (c.count == 2) {
            EXPECT_EQ(line->GetPosition(0), vec3(0));
        }
        EXPECT_NEAR(Last().z, 1.f, 1e-4f);
        ASSERT_TRUE(marker->ActiveSelf());
        ExpectNear(marker->transform().Position(), Last() + vec3(0, 0, -0.025f), 1e-4f);
        ExpectNear(marker->transform().Forward(), {0, 0, -1}, 1e-4f);
    }
    // Aimed away from the wall, into open sky, the marker goes away again.
    predictor->PredictTrajectory(Throw({0, 1, -1}, 10));
    EXPECT_EQ(line->PositionCount(), 50);
    EXPECT_FALSE(marker->ActiveSelf());
}

// drag · increment ≥ 1: the first step stops the stick, every point stays where it started.
TEST_F(PredictorTest, DragThatStopsTheStickInOneStepKeepsTheLineInPlace) {
    Wall({0, 0, 3.5f}, {10, 10, 1});
    const vec3 from(1, 2, 0);
    for (float drag : {50.f, 80.f}) {
        SCOPED_TRACE(drag);
        predictor->PredictTrajectory(Throw({0, 0.3f, 1}, 40, 1, drag, from));
        ASSERT_EQ(line->PositionCount(), 50);
        for (int i = 0; i < 50; ++i) ASSERT_EQ(line->GetPosition(i), from) << i;
        EXPECT_FALSE(marker->ActiveSelf());
    }
}

// Upwards into open sky: all 50 points, no marker, and a real body with the same mass, drag
// and impulse passes through every one of them, step by step.
TEST_F(PredictorTest, OpenSkyKeepsAllPointsAndTheRealBodyFliesThroughThem) {
    Wall({0, -100, 0}, {100, 1, 100});  // ground far below, out of reach in 0.98 s
    const ProjectileProperties p = Throw({0.2f, 1, 0.6f}, 14, 2, 0.3f, {0, 1, 0});
    predictor->PredictTrajectory(p);
    ASSERT_EQ(line->PositionCount(), 50);
    EXPECT_FALSE(marker->ActiveSelf());

    Object* stick = tw.Create("Stick");
    stick->transform().SetPosition(p.initialPosition);
    stick->AddComponent<SphereCollider>()->radius = 0.05f;
    auto* rb = stick->AddComponent<Rigidbody>();
    rb->mass = p.mass;
    rb->drag = p.drag;
    rb->AddForce(p.direction * p.initialSpeed, ForceMode::Impulse);
    for (int i = 1; i < 50; ++i) {
        tw.Step();
        const vec3 at = stick->transform().Position();
        const vec3 want = line->GetPosition(i);
        ASSERT_NEAR(glm::length(at - want), 0.f, 1e-4f) << "step " << i;
    }
}

// A stick thrown from the rig lands where the marker said. The stick is a ball of radius r: it
// touches the surface when its centre is r in front of it, so its centre ends within r (plus
// Bullet's contact slop of 0.01) of the predicted hit point, and nowhere near the 0.3 units a
// stick moves in one step.
TEST_F(PredictorTest, RealThrowLandsOnThePredictedMarker) {
    std::string error;
    auto stickTemplate = TemplateAsset::Load("throwables/DynamiteStick", &error);
    ASSERT_TRUE(stickTemplate) << error;
    struct Case {
        const char* what;
        vec3 centre, size, aim;
    } cases[] = {
        {"wall ahead", {0, 0, 7.5f}, {20, 20, 1}, {0, 0.25f, 1}},
        {"ground ahead", {0, -1.5f, 0}, {40, 1, 40}, {0.3f, 0.1f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestWorld w;
        w.dt = 0.02f;
        Object* ground = w.Create("Surface");
        ground->transform().SetPosition(c.centre);
        ground->AddComponent<BoxCollider>()->size = c.size;
        Object* hand = w.Create("Rig");
        hand->transform().SetPosition({0, 1.5f, 0});
        hand->transform().SetForward(glm::normalize(c.aim));
        hand->AddComponent<LineRenderer>();
        auto* pred = hand->AddComponent<TrajectoryPredictor>();
        Object* mark = w.Create("Marker");
        pred->hitMarker = mark;
        auto* thrower = hand->AddComponent<ProjectileThrow>();
        thrower->objectToThrow = {"throwables/DynamiteStick", stickTemplate};
        thrower->force = 12;
        w.Step(2);  // the arc is drawn after the frame's updates
        ASSERT_TRUE(mark->ActiveSelf());
        const LineRenderer* arc = hand->GetComponent<LineRenderer>();
        const vec3 hit = arc->GetPosition(arc->PositionCount() - 1);

        Object* stick = thrower->ThrowObject();
        ASSERT_TRUE(stick);
        for (int i = 0; i < 300 && stick->ActiveSelf(); ++i) w.Step();
        ASSERT_FALSE(stick->ActiveSelf()) << "the stick never went off";
        const float r = stick->GetComponent<SphereCollider>()->radius;
        EXPECT_LE(glm::length(stick->transform().Position() - hit), r + 0.01f);
        EXPECT_NEAR(glm::length(mark->transform().Position() - hit),
                    TrajectoryPredictor::kMarkerOffset, 1e-4f);
    }
}

}  // namespace
