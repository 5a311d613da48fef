// Ray casts, line casts and overlap spheres.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr float kTol = 1e-4f;

void ExpectVec(const vec3& a, const vec3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RayHitsTheClosestSolidAndPassesThroughTriggers) {
    Box("Volume", {0, 0, 2}, vec3(3), /*trigger=*/true);
    BoxCollider* near = Box("Near", {0, 0, 5}, vec3(1));
    Box("Far", {0, 0, 10}, vec3(1));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, &hit));
    EXPECT_EQ(hit.collider.Get(), near);
    EXPECT_EQ(hit.object(), near->GetObject());
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    ExpectVec(hit.point, {0, 0, 4.5f});
    ExpectVec(hit.normal, {0, 0, -1});

    // From the far side the order reverses.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 20}, {0, 0, -1}}, &hit));
    EXPECT_EQ(hit.object()->Name(), "Far");
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
}

TEST_F(QueryTest, RayRespectsLayerMasks) {
    // Nearest first: an "Ignore Raycast" box, a "Wall" box, a "Default" box.
    Box("Ignored", {0, 0, 3}, vec3(1))->GetObject()->SetLayer(Layers::kIgnoreRaycast);
    Box("Wall", {0, 0, 6}, vec3(1))->GetObject()->SetLayer(Layers::NameToLayer("Wall"));
    Box("Plain", {0, 0, 9}, vec3(1));

    struct Case {
        uint32_t mask;
        const char* expected;  // nullptr: no hit
    };
    const Case cases[] = {
        {Layers::kDefaultRaycastMask, "Wall"},   {Layers::kAll, "Ignored"},
        {Layers::GetMask({"Default"}), "Plain"}, {Layers::GetMask({"Wall", "Default"}), "Wall"},
        {Layers::GetMask({"Player"}), nullptr},  {0u, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, INFINITY, c.mask);
        EXPECT_EQ(found, c.expected != nullptr);
        if (found && c.expected) {
            EXPECT_EQ(hit.object()->Name(), c.expected);
        }
    }
}

TEST_F(QueryTest, RayMeetsEachShapeWhereItsSurfaceIs) {
    // A rotated box, a scaled sphere, capsules along each axis and with an offset centre.
    Object* rotated = Make("Rotated", {0, 0, 10});
    rotated->transform().SetEulerAngles({0, 45, 0});
    rotated->AddComponent<BoxCollider>()->size = vec3(2);

    Object* scaled = Make("Scaled", {20, 0, 10});
    scaled->transform().SetLocalScale({1, 3, 2});
    scaled->AddComponent<SphereCollider>()->radius = 1;

    Object* lying = Make("Lying", {40, 0, 10});
    auto* cx = lying->AddComponent<CapsuleCollider>();
    cx->radius = 0.5f;
    cx->height = 4;
    cx->direction = 0;

    Object* offset = Make("Offset", {60, 0, 10});
    auto* cy = offset->AddComponent<CapsuleCollider>();
    cy->center = {0, 0, -1};
    cy->radius = 1;
    cy->height = 2;

    const float h = std::sqrt(2.f);
    struct Case {
        const char* name;
        vec3 origin, dir;
        float distance;
        vec3 normal;
    };
    const Case cases[] = {
        // The 45° box shows an edge to the ray at z = 10 - sqrt(2); beside it, a face.
        {"Rotated", {0.3f, 0, 0}, {0, 0, 1}, 10 - h + 0.3f, glm::normalize(vec3(1, 0, -1))},
        {"Rotated", {-0.3f, 0, 0}, {0, 0, 1}, 10 - h + 0.3f, glm::normalize(vec3(-1, 0, -1))},
        {"Rotated",
         {5, 0, 10 - 5},
         glm::normalize(vec3(-1, 0, 1)),
         5 * h - 1,
         glm::normalize(vec3(1, 0, -1))},
        // The sphere takes the largest scale (3): radius 3.
        {"Scaled", {20, 0, 0}, {0, 0, 1}, 7, {0, 0, -1}},
        {"Scaled", {20, 10, 10}, {0, -1, 0}, 7, {0, 1, 0}},
        // Capsule along x: its cap reaches 2 from the centre; across, the radius.
        {"Lying", {30, 0, 10}, {1, 0, 0}, 8, {-1, 0, 0}},
        {"Lying", {41.4f, 5, 10}, {0, -1, 0}, 4.5f, {0, 1, 0}},
        // Height equal to twice the radius: a sphere of radius 1 at z = 9.
        {"Offset", {60, 0, 0}, {0, 0, 1}, 8, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.origin.x));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.dir, &hit));
        EXPECT_EQ(hit.object()->Name(), c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        ExpectVec(hit.normal, c.normal, 1e-3f);
        ExpectVec(hit.point, c.origin + c.dir * c.distance, 1e-3f);
    }
}

TEST_F(QueryTest, RayIgnoresTheColliderItStartsInAndStopsAtMaxDistance) {
    Box("Around", {0, 0, 0}, vec3(4));
    Box("Ahead", {0, 0, 10}, vec3(2));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.object()->Name(), "Ahead");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 8.9f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 9.1f));
    // A direction that need not be of unit length; a zero direction finds nothing.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, &hit));
    EXPECT_NEAR(hit.distance, 9, kTol);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, &hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, -1.f));
}

TEST_F(QueryTest, QueriesSeeCollidersMovedByCodeThisFrame) {
    BoxCollider* box = Box("Mover", {0, 0, 10}, vec3(1));
    Object* parent = Make("Parent", {100, 0, 0});
    Box("Child", {100, 0, 10}, vec3(1), false, parent);
    Steps();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
    box->transform().SetPosition({0, 0, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    box->transform().SetPosition({50, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));

    // Moving a parent carries its children's colliders along.
    parent->transform().SetPosition({0, 0, -5});
    ASSERT_TRUE(Physics::Raycast({0, 0, -20}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.object()->Name(), "Child");
    EXPECT_NEAR(hit.distance, 24.5f, kTol);

    // Two moves of the parent, with the parent (not the child) read between them.
    parent->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(parent->transform().Position().z, 0.f, kTol);
    parent->transform().SetPosition({0, 0, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, -20}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.object()->Name(), "Child");
    EXPECT_NEAR(hit.distance, 34.5f, kTol);

    // Fields set right after the collider was added count for the next query.
    BoxCollider* late = Box("Late", {0, 5, 0}, vec3(1));
    late->size = vec3(4);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, &hit));
    EXPECT_NEAR(hit.distance, 3, kTol);
    // Later ones once the physics is told.
    late->size = vec3(8);
    late->ShapeChanged();
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, &hit));
    EXPECT_NEAR(hit.distance, 1, kTol);
}

// A walker moves a little before every query, so its broadphase entry (which reaches ahead
// of it) mostly still holds it: the queries see it exactly where it is all the same, and the
// steps after them still find it entering and leaving a trigger zone.
TEST_F(QueryTest, QueriesBetweenStepsSeeSmallMovesExactlyAndTheStepsStillFindTheirPairs) {
    BoxCollider* walker = Box("Walker", {0, 0, 0}, vec3(0.5f));
    Listen(walker->GetObject());
    Object* zone = Box("Zone", {0, 0, 10}, vec3(1), true)->GetObject();
    Body(zone, true, false);
    Steps();
    RaycastHit hit;
    for (int i = 1; i <= 150; ++i) {
        const float z = 0.1f * static_cast<float>(i);
        walker->transform().SetPosition({0, 0, z});
        // Sideways first, then along the walk: both between steps.
        ASSERT_TRUE(Physics::Raycast({-5, 0, z + 0.2f}, {1, 0, 0}, &hit, 20.f, ~0u)) << z;
        EXPECT_EQ(hit.collider, walker);
        EXPECT_NEAR(hit.distance, 4.75f, kTol);
        ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, &hit, 100.f, ~0u)) << z;
        EXPECT_NEAR(hit.distance, z + 5.f - 0.25f, 1e-3f);
        // (The zone is found too while the walker is in it: it comes after in creation order.)
        const std::vector<Collider*> near = Physics::OverlapSphere({0, 0.2f, z - 0.2f}, 0.01f);
        ASSERT_FALSE(near.empty()) << z;
        EXPECT_EQ(near[0], walker) << z;
        Steps();
    }
    // In at 9.5 - 0.25, out past 10.5 + 0.25.
    EXPECT_EQ(events, (std::vector<std::string>{"Walker enter Zone", "Walker exit Zone"}));
}

// A collider that jumps out of its broadphase entry between steps (here far outside everything
// else) is found once, where it is now and no longer where it was, by every kind of query, also
// after a second jump; the next step finds its pairs there.
TEST_F(QueryTest, CollidersThatLeftTheirEntriesBetweenStepsAreFoundOnceWhereTheyAre) {
    BoxCollider* jumper = Box("Jumper", {0, 0, 10}, vec3(1));
    Listen(jumper->GetObject());
    Object* zone = Box("Zone", {0, 0, 500}, vec3(4), true)->GetObject();
    Body(zone, true, false);
    Box("Wall", {0, 0, 20}, vec3(1));
    Steps();
    RaycastHit hit;
    for (const float z : {300.f, 500.f}) {
        jumper->transform().SetPosition({0, 0, z});
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
        EXPECT_EQ(hit.object()->Name(), "Wall") << z;
        ASSERT_TRUE(Physics::Raycast({0, 0, z - 50}, {0, 0, 1}, &hit)) << z;
        EXPECT_EQ(hit.collider, jumper) << z;
        EXPECT_NEAR(hit.distance, 49.5f, kTol);
        std::vector<RaycastHit> all = Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, 1000.f);
        ASSERT_EQ(all.size(), 2u) << z;
        EXPECT_EQ(all[1].collider, jumper);
        EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, 1.f).empty()) << z;
        std::vector<Collider*> there = Physics::OverlapSphere({0, 0, z}, 0.1f);
        EXPECT_EQ(std::count(there.begin(), there.end(), jumper), 1) << z;
    }
    Steps();
    EXPECT_EQ(events, (std::vector<std::string>{"Jumper enter Zone"}));
    std::vector<Collider*> there = Physics::OverlapSphere({0, 0, 500}, 0.1f);
    EXPECT_EQ(std::count(there.begin(), there.end(), jumper), 1);
}

TEST_F(QueryTest, DisabledAndInactiveCollidersAreNotHit) {
    BoxCollider* box = Box("Box", {0, 0, 5}, vec3(1));
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->GetObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->GetObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    Destroy(box->GetObject());
    Steps();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(QueryTest, RayReportsTheChildColliderAndItsBody) {
    Object* root = Make("Enemy", {0, 0, 10});
    Rigidbody* rb = Body(root, /*kinematic=*/true);
    Box("Body", {0, 0, 10}, {1, 2, 1}, false, root);
    BoxCollider* head = Box("Head", {0, 2, 10}, vec3(0.5f), false, root);
    head->GetObject()->SetLayer(Layers::NameToLayer("Head"));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.collider.Get(), head);
    EXPECT_EQ(hit.rigidbody.Get(), rb);
    EXPECT_EQ(head->attachedRigidbody(), rb);
    EXPECT_NEAR(hit.distance, 9.75f, kTol);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.object()->Name(), "Body");
    // The head alone, by its layer.
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, &hit, INFINITY, Layers::GetMask({"Head"})));
    EXPECT_EQ(hit.collider.Get(), head);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, INFINITY, Layers::GetMask({"Head"})));
}

TEST_F(QueryTest, RaycastAllAndLinecast) {
    Box("A", {0, 0, 9}, vec3(1));
    Box("T", {0, 0, 6}, vec3(1), /*trigger=*/true);
    Box("B", {0, 0, 3}, vec3(1));
    const auto hits = Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object()->Name(), "B");
    EXPECT_EQ(hits[1].object()->Name(), "A");
    EXPECT_EQ(Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, 5.f).size(), 1u);

    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 2.4f}, &hit));
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 2.6f}, &hit));
    EXPECT_NEAR(hit.distance, 2.5f, kTol);
    ASSERT_TRUE(Physics::Linecast({0, 0, 20}, {0, 0, 0}, &hit));
    EXPECT_EQ(hit.object()->Name(), "A");
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 0}, &hit));
}

TEST_F(QueryTest, OverlapSphereFindsEveryTouchingColliderInCreationOrder) {
    Box("Edge", {3, 0, 0}, vec3(2));             // its face at x = 2
    Sphere("Inside", {0.5f, 0, 0}, 0.1f, true);  // a trigger, wholly inside
    Box("Far", {0, 10, 0}, vec3(1));
    BoxCollider* corner = Box("Corner", {2.6f, 2.6f, 0}, vec3(2));  // corner at (1.6, 1.6)
    Box("Wall", {-2.5f, 0, 0}, vec3(1))->GetObject()->SetLayer(Layers::NameToLayer("Wall"));
    Box("Off", {0, -2.5f, 0}, vec3(1))->SetEnabled(false);

    auto names = [](const std::vector<Collider*>& v) {
        std::vector<std::string> out;
        for (Collider* c : v) out.push_back(c->GetObject()->Name());
        return out;
    };
    using V = std::vector<std::string>;
    // Corner at distance sqrt(2)*1.6 = 2.26 from the centre: outside a sphere of 2.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.f)), (V{"Edge", "Inside", "Wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.3f)),
              (V{"Edge", "Inside", "Corner", "Wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.3f, Layers::GetMask({"Wall"}))),
              (V{"Wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.9f)), (V{"Inside"}));
    corner->transform().SetPosition({1, 1, 0});
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.2f)), (V{"Corner"}));
}

TEST_F(QueryTest, ClosestPointOnEachShape) {
    BoxCollider* box = Box("Box", {0, 0, 0}, vec3(2));
    SphereCollider* sphere = Sphere("Sphere", {10, 0, 0}, 1);
    auto* capsule = Make("Capsule", {20, 0, 0})->AddComponent<CapsuleCollider>();
    ExpectVec(box->ClosestPoint({5, 0.5f, 0}), {1, 0.5f, 0});
    ExpectVec(box->ClosestPoint({0.2f, 0.3f, 0}), {0.2f, 0.3f, 0});
    ExpectVec(sphere->ClosestPoint({10, 5, 0}), {10, 1, 0});
    ExpectVec(capsule->ClosestPoint({20, 5, 0}), {20, 1, 0});
    ExpectVec(capsule->ClosestPoint({22, 0.2f, 0}), {20.5f, 0.2f, 0});
}

}  // namespace
}  // namespace physics_test
