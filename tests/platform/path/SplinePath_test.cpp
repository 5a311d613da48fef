// The route: end-of-path instructions, constant speed, rotation, closest distance, following
// its points as they move, and authored in scene data.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/path/SplinePath.h"
#include "platform/scene/Registry.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

// The three answers to a time outside 0..1: Loop wraps round, Reverse runs back the way it came
// and Stop holds at the nearer end. For 1.25 they give 0.25, 0.75 and 1.
constexpr EndOfPathInstruction kLoop = EndOfPathInstruction::Loop;
constexpr EndOfPathInstruction kReverse = EndOfPathInstruction::Reverse;
constexpr EndOfPathInstruction kStop = EndOfPathInstruction::Stop;

struct Fixture {
    test::TestWorld w;
    // Declared after w because members are initialised in order and this one is made inside that
    // world.
    SplinePath* route = w.Make<SplinePath>("Route");
    SplinePath* Line(std::vector<vec3> points, bool closed = false,
                     PathType type = PathType::Linear) {
        // The type and the closed flag are set first, so they already hold when SetPoints hands
        // over the new points.
        route->pathType = type;
        route->closed = closed;
        route->SetPoints(std::move(points));
        return route;
    }
};

// Compares rotations by the single angle between them, since different Euler angles can describe
// the same facing.
float Off(const quat& q, const vec3& euler) {
    return math::Angle(q, math::Euler(euler));
}

TEST(SplinePath, EndOfPathInstructionsBeforeWithinAndPastTheEnd) {
    struct Case {
        float t, loop, reverse, stop;
    };
    // For -1.25, Loop adds 2 and gives 0.75, Reverse takes 1.25 and comes back from the end to
    // 0.75, and Stop gives 0. At exactly 1, Loop is already back at 0 while the other two stay at
    // 1.
    const Case cases[] = {
        {-1.25f, 0.75f, 0.75f, 0.f},  {-0.25f, 0.75f, 0.25f, 0.f}, {0.f, 0.f, 0.f, 0.f},
        {0.25f, 0.25f, 0.25f, 0.25f}, {1.f, 0.f, 1.f, 1.f},        {1.25f, 0.25f, 0.75f, 1.f},
        {2.5f, 0.5f, 0.5f, 1.f},
    };
    Fixture f;
    // Ten units along x, so the expected x is simply ten times the time, and a distance of 10 * t
    // must agree with time t.
    f.Line({{0, 0, 0}, {10, 0, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(ApplyEndOfPath(c.t, kLoop), c.loop, 1e-6f);
        EXPECT_NEAR(ApplyEndOfPath(c.t, kReverse), c.reverse, 1e-6f);
        EXPECT_NEAR(ApplyEndOfPath(c.t, kStop), c.stop, 1e-6f);
        EXPECT_NEAR(f.route->GetPointAtTime(c.t, kLoop).x, 10.f * c.loop, 1e-4f);
        EXPECT_NEAR(f.route->GetPointAtTime(c.t, kReverse).x, 10.f * c.reverse, 1e-4f);
        EXPECT_NEAR(f.route->GetPointAtTime(c.t, kStop).x, 10.f * c.stop, 1e-4f);
        EXPECT_NEAR(f.route->GetPointAtDistance(10.f * c.t, kStop).x, 10.f * c.stop, 1e-4f);
    }
    // A time that is not a number must not spread into positions, so it counts as the start.
    EXPECT_FLOAT_EQ(ApplyEndOfPath(NAN, kLoop), 0.f);
}

TEST(SplinePath, AClosedRouteRunsOnFromItsEndToItsStart) {
    struct Case {
        float t;
        EndOfPathInstruction end;
        vec3 point;
        float yaw;
    };
    // A 10 x 10 square walked (0,0) -> (10,0) -> (10,10) -> (0,10) -> back, 40 long.
    const Case cases[] = {
        {0.125f, kLoop, {5, 0, 0}, 90},   {0.375f, kLoop, {10, 0, 5}, 0},
        {0.875f, kLoop, {0, 0, 5}, 180},  {1.125f, kLoop, {5, 0, 0}, 90},
        {-0.125f, kLoop, {0, 0, 5}, 180}, {1.125f, kReverse, {0, 0, 5}, 180},
        {1.125f, kStop, {0, 0, 0}, 0},    {1.f, kStop, {0, 0, 0}, 0},
    };
    Fixture f;
    // Time 0.375 is 15 of 40 units: 10 along the first side and 5 up the second, at (10, 0, 5)
    // facing +z, which is yaw 0. Time -0.125 loops to 0.875, 35 units in and 5 short of the start,
    // at (0, 0, 5).
    f.Line({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    EXPECT_NEAR(f.route->Length(), 40.f, 1e-3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " instruction " << static_cast<int>(c.end));
        EXPECT_LT(glm::length(f.route->GetPointAtTime(c.t, c.end) - c.point), 1e-3f);
        // The corners are rounded off by the direction blending; mid-side it is exact.
        if (c.point != vec3(0)) {
            EXPECT_LT(Off(f.route->GetRotation(c.t, c.end), {0, c.yaw, 0}), 0.5f);
        }
    }
}

TEST(SplinePath, WalkingAtAFixedSpeedCoversEqualDistancesOnACurvedRoute) {
    Fixture f;
    // Control points bunched up at one end and far apart at the other.
    f.Line({{0, 0, 0}, {0.5f, 0, 0.5f}, {1, 0, 0.2f}, {12, 0, 8}, {30, 2, -5}}, false,
           PathType::CatmullRom);
    const float length = f.route->Length();
    // Makes sure the walk below is a long one: 35 units at 1/12 unit a frame are 420 frames.
    ASSERT_GT(length, 35.f);
    const float step = 5.f / 60.f;  // walking speed 5 at 60 frames per second
    auto at = [&](float d) { return f.route->GetPointAtDistance(d, kStop); };
    float covered = 0.f;
    for (float d = step; d < length; d += step) {
        // The way covered in this frame, measured along the curve in small pieces.
        float arc = 0.f;
        // Eight short chords per frame follow a bend more closely than one long chord, which would
        // cut across it and come out too short.
        for (int k = 1; k <= 8; ++k)
            arc += glm::length(at(d - step + step * k / 8.f) - at(d - step + step * (k - 1) / 8.f));
        EXPECT_NEAR(arc, step, step * 0.01f) << "at " << d;
        covered += arc;
        // The rotation faces the way it goes (blended over a vertex or two, so within a few
        // degrees in the tight bend by the bunched points).
        const vec3 way = math::SafeNormalize(at(d + 0.005f) - at(d - 0.005f));
        // Both vectors have length 1, so the dot product is the cosine of the angle between them;
        // 0.98 allows about 11 degrees.
        EXPECT_GT(glm::dot(f.route->GetRotationAtDistance(d, kStop) * math::kForward, way), 0.98f)
            << "at " << d;
    }
    // The loop ends with less than one step still to go, hence the tolerance of one step.
    EXPECT_NEAR(covered, length, step);
    // It passes through every control point and ends on the last.
    EXPECT_LT(glm::length(f.route->GetPointAtTime(1.f, kStop) - vec3(30, 2, -5)), 1e-4f);
    EXPECT_LT(f.route->Path().Step(), f.route->spacing * 1.01f);
}

TEST(SplinePath, ASmoothClosedRouteThroughPointsOfACircleIsThatLong) {
    Fixture f;
    std::vector<vec3> circle;
    for (int i = 0; i < 16; ++i) {
        const float a = i * 2.f * math::kPi / 16.f;
        circle.push_back({5 * std::cos(a), 0, 5 * std::sin(a)});
    }
    f.Line(circle, true, PathType::CatmullRom);
    // The circumference is about 31.416. Straight lines between the 16 points would add up to only
    // 31.21, so the tolerance of 0.05 also proves that the curve bulges out between them.
    EXPECT_NEAR(f.route->Length(), 2.f * math::kPi * 5.f, 0.05f);
    // With Loop, time 1 is time 0 again, which is the first point.
    EXPECT_LT(glm::length(f.route->GetPointAtTime(1.f, kLoop) - circle[0]), 1e-3f);
}

TEST(SplinePath, TheClosestDistanceFindsThePlaceAlongTheRoute) {
    Fixture f;
    f.Line({{0, 0, 0}, {4, 0, 3}, {10, 0, 0}, {14, 1, 6}}, false, PathType::CatmullRom);
    const float length = f.route->Length();
    // Takes a point from a known distance and asks for the distance back; the ends are included,
    // as the search must not run past them.
    for (float d : {0.f, 1.f, 3.3f, length * 0.5f, length - 0.2f, length}) {
        EXPECT_NEAR(f.route->GetClosestDistanceAlongPath(f.route->GetPointAtDistance(d, kStop)), d,
                    0.02f);
    }
    // Beside the route and beyond its ends.
    Fixture g;
    g.Line({{0, 0, 0}, {10, 0, 0}});
    // The nearest point to (4, 3, -2) on the x axis is x = 4. Places before the start or past the
    // end are held to 0 and 10, and 2.5 of 10 units is time 0.25.
    EXPECT_NEAR(g.route->GetClosestDistanceAlongPath({4, 3, -2}), 4.f, 1e-4f);
    EXPECT_NEAR(g.route->GetClosestDistanceAlongPath({-5, 0, 0}), 0.f, 1e-4f);
    EXPECT_NEAR(g.route->GetClosestDistanceAlongPath({50, 1, 0}), 10.f, 1e-4f);
    EXPECT_NEAR(g.route->GetClosestTimeOnPath({2.5f, 0, 1}), 0.25f, 1e-5f);
}

// A component, so that it can be made in the world and subscribe to the route with a member
// function.
struct ChangeCounter : Component {
    int changes = 0;
    void Changed() { ++changes; }
};

TEST(SplinePath, FollowsItsChildrenAndReportsEveryChangeOfShape) {
    test::TestWorld w;
    Object* root = w.Create("Route");
    Object* a = w.Create("A", root);
    Object* b = w.Create("B", root);
    a->transform().SetPosition({0, 0, 0});
    b->transform().SetPosition({10, 0, 0});
    auto* route = root->AddComponent<SplinePath>();
    route->pathType = PathType::Linear;
    // The route has no points of its own, so it runs through its children in world space. The
    // listener subscribes only after this query, so a report from the first build would not be
    // counted.
    EXPECT_NEAR(route->Length(), 10.f, 1e-4f);
    auto* counter = w.Make<ChangeCounter>("Listener");
    route->OnPathChanged.Subscribe(counter, &ChangeCounter::Changed);
    w.Step(3);
    EXPECT_EQ(counter->changes, 0);  // nothing moved

    b->transform().SetPosition({0, 0, 20});  // a child moves
    w.Step();
    EXPECT_EQ(counter->changes, 1);
    EXPECT_NEAR(route->Length(), 20.f, 1e-4f);

    // The children move along with their parent, so both points rise by 5. The query notices this
    // and reports the change itself, before any frame, and the steps that follow must not report
    // it a second time.
    root->transform().SetPosition({0, 5, 0});                      // the whole route moves
    EXPECT_NEAR(route->GetPointAtTime(1.f, kStop).y, 5.f, 1e-4f);  // a query sees it at once
    EXPECT_EQ(counter->changes, 2);
    w.Step(2);
    EXPECT_EQ(counter->changes, 2);

    Object* c = w.Create("C", root);  // a point is added
    // B now stands at (0, 5, 20), so the new point adds 10 to the length of 20.
    c->transform().SetPosition({10, 5, 20});
    w.Step();
    EXPECT_EQ(counter->changes, 3);
    EXPECT_NEAR(route->Length(), 30.f, 1e-4f);

    // Own points win over the children, and are local to the route's object.
    route->SetPoints({{0, 0, 0}, {0, 0, 3}});
    EXPECT_EQ(counter->changes, 4);
    // The local point (0, 0, 3) is raised by the object's own height of 5.
    EXPECT_LT(glm::length(route->GetPointAtTime(1.f, kStop) - vec3(0, 5, 3)), 1e-4f);
}

TEST(SplinePath, WithoutPointsItAnswersWithItsOwnPlace) {
    Fixture f;
    f.route->transform().SetPosition({3, 2, 1});
    f.route->transform().SetEulerAngles({0, 45, 0});
    // No points at all, and two equal points: both give a length of zero, where turning a distance
    // into a time would divide by zero. Position, rotation and closest distance must still have
    // plain answers.
    for (std::vector<vec3> pts : {std::vector<vec3>{}, std::vector<vec3>{{1, 0, 0}, {1, 0, 0}}}) {
        f.route->SetPoints(pts);
        EXPECT_FLOAT_EQ(f.route->Length(), 0.f);
        // Without points the answer is the object's position; with equal points it is that one
        // point, taken from local to world space.
        const vec3 expected =
            pts.empty() ? vec3(3, 2, 1) : f.route->transform().TransformPoint(pts[0]);
        EXPECT_LT(glm::length(f.route->GetPointAtTime(0.7f, kLoop) - expected), 1e-5f);
        EXPECT_LT(Off(f.route->GetRotation(0.7f), {0, 45, 0}), 0.01f);
        EXPECT_FLOAT_EQ(f.route->GetClosestDistanceAlongPath({9, 9, 9}), 0.f);
    }
}

TEST(SplinePath, ScenesAuthorRoutesAndTheirInstructions) {
    test::TestWorld w;
    const std::string dir = test::ScratchDir("spline_path");
    const std::string good = dir + "/route.json";
    std::ofstream(good) << R"({"name": "Route", "objects": [
        {"name": "Route", "position": [0, 0, 5], "components": [
            {"type": "SplinePath", "points": [[0, 0, 0], [6, 0, 0], [6, 0, 8]],
             "closed": true, "pathType": "Linear", "spacing": 0.25}]}]})";
    std::string error;
    ASSERT_TRUE(w.world.LoadSceneFile(good, &error)) << error;
    auto* route = w.world.FindObjectOfType<SplinePath>();
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(route->closed);
    // The sides are 6 and 8, and closing the route adds the slanted side of 10, which makes 24.
    EXPECT_NEAR(route->Length(), 24.f, 1e-3f);
    // Six units in is the second point, (6, 0, 0), moved by the object's z of 5.
    EXPECT_LT(glm::length(route->GetPointAtDistance(6.f) - vec3(6, 0, 5)), 1e-4f);

    const std::string bad = dir + "/bad.json";
    // The first point has two numbers instead of three. The load must fail as a whole, and its
    // message must name the place, points/0.
    std::ofstream(bad) << R"({"name": "Bad", "objects": [
        {"name": "Route", "components": [{"type": "SplinePath", "points": [[0, 0], [1, 1, 1]]}]}]})";
    EXPECT_FALSE(w.world.LoadSceneFile(bad, &error));
    EXPECT_NE(error.find("points/0"), std::string::npos) << error;

    // Starts at a value other than the expected 1, so the check shows that the lookup really wrote
    // its result.
    int member = -1;
    EXPECT_TRUE(EnumRegistry::Lookup(typeid(EndOfPathInstruction), "Reverse", &member));
    EXPECT_EQ(member, 1);
}

}  // namespace
