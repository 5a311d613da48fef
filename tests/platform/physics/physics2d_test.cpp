// 2D trigger volumes in UI space: a needle sweeping over reward zones.
#include "PhysicsFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace physics_test {
namespace {

using V = std::vector<std::string>;

// Zones are triggers with a recorder but no body, so a test must put a Rigidbody2D on whatever
// moves over them to get callbacks.
class Trigger2DTest : public PhysicsTest {
protected:
    BoxCollider2D* Zone(const std::string& name, const vec2& pos, const vec2& size) {
        Object* o = Make(name, vec3(pos, 0));
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        Listen(o);
        return box;
    }
};

TEST_F(Trigger2DTest, NeedleSweepingOverZonesEntersAndLeavesEachInTurn) {
    Zone("Zone0", {0, 0}, {100, 50});
    Zone("Zone1", {100, 0}, {100, 50});
    Object* needle = Make("Needle", {-100, 0, 0});
    needle->AddComponent<Rigidbody2D>();
    needle->AddComponent<BoxCollider2D>()->size = {4, 40};
    Listen(needle);

    std::vector<V> perStep;
    // Step i has x = -100 + 20 * i, so the indices 3, 8 and 13 checked below stand for x = -40, 60
    // and 160. The needle is 4 wide, and at 160 its left edge, 158, is past the end of zone 1 at
    // 150.
    for (float x = -100; x <= 200; x += 20) {
        needle->transform().SetPosition({x, 0, 0});
        events.clear();
        Steps();
        perStep.push_back(events);
    }
    // x = -40 enters zone 0 (from -50); x = 60 has left it (it ends at 50) for zone 1.
    EXPECT_EQ(perStep[3], (V{"Zone0 enter2d Needle", "Needle enter2d Zone0"}));
    // Both zones change in this one step, and the exits must come before the enters.
    EXPECT_EQ(perStep[8], (V{"Zone0 exit2d Needle", "Needle exit2d Zone0", "Zone1 enter2d Needle",
                             "Needle enter2d Zone1"}));
    EXPECT_EQ(perStep[13], (V{"Zone1 exit2d Needle", "Needle exit2d Zone1"}));
    // The three steps above account for all eight events, so the total shows that the other steps
    // reported nothing.
    int count = 0;
    for (const V& v : perStep) count += static_cast<int>(v.size());
    EXPECT_EQ(count, 8);
}

TEST_F(Trigger2DTest, RotatingArrowUsesItsTipsWorldPlacement) {
    Zone("Left", {-70.71f, 70.71f}, {30, 30});
    Zone("Right", {70.71f, 70.71f}, {30, 30});
    Object* pivot = Make("Pivot");
    pivot->AddComponent<Rigidbody2D>();
    Object* tip = Make("Tip", {0, 100, 0}, pivot);
    // The collider sits on the child and the body on the pivot. The tip has no recorder, so only
    // the zones write events.
    tip->AddComponent<BoxCollider2D>()->size = {4, 20};
    Steps();
    EXPECT_TRUE(events.empty());

    pivot->transform().SetRotation(math::AngleAxis(45, {0, 0, 1}));
    // Takes the side from the tip's actual position, so the expectations hold whichever way a
    // positive angle turns. The tip ends 100 * 0.7071 = 70.71 from the pivot on both axes, the
    // centre of a zone.
    const bool left = tip->transform().Position().x < 0;
    Steps();
    EXPECT_EQ(events, (V{left ? "Left enter2d Tip" : "Right enter2d Tip"}));
    events.clear();
    pivot->transform().SetRotation(math::AngleAxis(-45, {0, 0, 1}));
    Steps();
    EXPECT_EQ(events, (V{left ? "Left exit2d Tip" : "Right exit2d Tip",
                         left ? "Right enter2d Tip" : "Left enter2d Tip"}));
}

TEST_F(Trigger2DTest, ShapesTouchOnlyWhereTheirAreasOverlap) {
    Zone("Zone", {0, 0}, {20, 20});  // x and y from -10 to 10
    Object* needle = Make("Needle", {16, 0, 0});
    needle->AddComponent<Rigidbody2D>();
    needle->AddComponent<BoxCollider2D>()->size = {10, 10};
    Steps();
    EXPECT_TRUE(events.empty());  // its left edge is at 11
    // Turned 45°, a corner points left and reaches 16 - 7.07 = 8.93.
    needle->transform().SetRotation(math::AngleAxis(45, {0, 0, 1}));
    Steps();
    EXPECT_EQ(events, (V{"Zone enter2d Needle"}));
    // A circle of radius 5 beside the zone's corner: 5.1 away, then 4.9.
    events.clear();
    // The ball lies diagonally off the corner at (10, -10), about 3.61 away on each axis. Its
    // bounding square reaches x = 8.61 and overlaps the zone, so only a test against the true
    // circle reports no contact.
    Object* ball = Make("Ball", {10 + 5.1f / std::sqrt(2.f), -10 - 5.1f / std::sqrt(2.f), 0});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 5;
    Steps();
    EXPECT_TRUE(events.empty());
    ball->transform().SetPosition({10 + 4.9f / std::sqrt(2.f), -10 - 4.9f / std::sqrt(2.f), 0});
    Steps();
    EXPECT_EQ(events, (V{"Zone enter2d Ball"}));
}

TEST_F(Trigger2DTest, NoBodyNoCallbacksAndDisablingReportsTheExit) {
    Zone("Zone", {0, 0}, {100, 50});
    Object* plain = Make("Plain");
    // It overlaps the zone fully, yet neither object has a body, so nothing is reported.
    plain->AddComponent<BoxCollider2D>();
    Steps(3);
    EXPECT_TRUE(events.empty());

    Object* needle = Make("Needle");
    needle->AddComponent<Rigidbody2D>();
    auto* col = needle->AddComponent<BoxCollider2D>();
    Steps();
    EXPECT_EQ(events, (V{"Zone enter2d Needle"}));
    col->SetEnabled(false);
    // Checked before another step: the exit is reported from within SetEnabled, and the steps
    // below must not report it again.
    EXPECT_EQ(events, (V{"Zone enter2d Needle", "Zone exit2d Needle"}));
    Steps(2);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Trigger2DTest, OverlapPoint) {
    Zone("A", {0, 0}, {10, 10});
    // B covers x from -1 to 9 and A from -5 to 5, so x = 2 lies in both and x = -3 only in A. No
    // step has run yet, so the query must find newly added colliders by itself.
    Zone("B", {4, 0}, {10, 10});
    auto* world = tw.world.GetSystem<Physics2DWorld>();
    auto names = [&](const vec2& p) {
        V out;
        for (Collider2D* c : world->OverlapPoint(p)) out.push_back(c->GetObject()->Name());
        return out;
    };
    EXPECT_EQ(names({2, 0}), (V{"A", "B"}));
    EXPECT_EQ(names({-3, 4}), (V{"A"}));
    EXPECT_EQ(names({20, 0}), (V{}));
}

}  // namespace
}  // namespace physics_test
