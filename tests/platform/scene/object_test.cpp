// Scene objects: transforms and the hierarchy, tags and layers, and finding objects and
// components.
#include <gtest/gtest.h>

#include "Probes.h"
#include "platform/scene/Layers.h"
#include "support/TestWorld.h"

namespace {

using coretest::CoreCounter;
using coretest::CoreProbe;
using coretest::CoreProbeBase;
using coretest::CoreQuiet;
using platform::Object;
using platform::quat;
using platform::Transform;
using platform::vec3;
namespace math = platform::math;

// The tolerance is absolute and applies to each axis. The default suits coordinates of a few
// units; callers whose values come out of longer chains of arithmetic pass a wider one.
void ExpectNear(const vec3& a, const vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Compared through the angle between the two, because q and -q hold different components yet turn
// a vector the same way, so a component-wise check could fail on equal rotations.
void ExpectSameRotation(const quat& a, const quat& b) {
    EXPECT_LT(math::Angle(a, b), 0.01f);
}

// gtest builds a new fixture object for each test, so every test starts with a world of its own
// and object names can repeat from one test to the next.
class Objects : public ::testing::Test {
protected:
    test::TestWorld tw;
};

TEST_F(Objects, EulerConventionsLeftHandedYUp) {
    // A positive yaw turns +z towards +x; a negative pitch looks up; roll turns +x to +y.
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, {1, 0, 0});
    ExpectNear(math::Euler(-90, 0, 0) * math::kForward, {0, 1, 0});
    ExpectNear(math::Euler(0, 0, 90) * math::kRight, {0, 1, 0});
    // Applied z, then x, then y.
    quat q = math::Euler(30, 40, 50);
    // In a quaternion product the rightmost factor acts first, so the z turn stands last and the y
    // turn first.
    ExpectSameRotation(q, math::Euler(0, 40, 0) * math::Euler(30, 0, 0) * math::Euler(0, 0, 50));
    // The angles come back unchanged only because the pitch of 30 is far from +-90, where yaw and
    // roll turn about the same axis and cannot be told apart. The trip through trigonometry loses
    // some precision, hence the wider tolerance.
    ExpectNear(math::ToEuler(q), {30, 40, 50}, 1e-3f);
}

TEST_F(Objects, WorldPlacementComposesThroughParents) {
    Object* parent = tw.Create("Parent");
    Object* child = tw.Create("Child", parent);
    Transform& p = parent->transform();
    Transform& c = child->transform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalEulerAngles({0, 90, 0});
    p.SetLocalScale(vec3(2));
    c.SetLocalPosition({0, 0, 1});
    ExpectNear(c.Position(), {12, 0, 0});  // +z of the parent is world +x, scaled by 2
    ExpectSameRotation(c.Rotation(), math::Euler(0, 90, 0));
    ExpectNear(c.LossyScale(), vec3(2));
    ExpectNear(c.Forward(), {1, 0, 0});

    // World setters write the local values that give that world placement.
    c.SetPosition({10, 5, 0});
    // The world offset from the parent is (0, 5, 0). The parent's yaw leaves the y axis alone, and
    // its scale of 2 halves the offset to 2.5.
    ExpectNear(c.LocalPosition(), {0, 2.5f, 0});
    // The w component comes first, so this is the identity rotation. To stand unturned under a
    // parent yawed by 90, the child needs a local yaw of -90.
    c.SetRotation(quat(1, 0, 0, 0));
    ExpectSameRotation(c.LocalRotation(), math::Euler(0, -90, 0));
    ExpectNear(p.InverseTransformPoint(p.TransformPoint({1, 2, 3})), {1, 2, 3});

    // Moving the parent moves the child (the cached world values follow); a cache that read
    // the child's placement with its version sees the version move on.
    ExpectNear(c.Position(), {10, 5, 0});
    // The version is taken straight after a read, while the cached placement is up to date. The
    // parent's move must raise it although no setter of the child is called.
    const uint32_t v = c.Version();
    p.SetLocalPosition({0, 0, 0});
    EXPECT_GT(c.Version(), v);
    // The child's local (0, 2.5, 0) is untouched; doubled by the parent's scale and added to a
    // parent now at the origin, it gives (0, 5, 0).
    ExpectNear(c.Position(), {0, 5, 0});
}

// A system that follows a transform hears of a change once until it reads the placement
// again; writing the value a transform has is no change.
TEST_F(Objects, AFollowerHearsOfChangesUntilItReadsAgain) {
    // Counts the calls without reading the transform. A read in here would arm the next notice and
    // spoil the counts below.
    struct Counter : platform::TransformFollower {
        int heard = 0;
        void TransformMoved(Transform&) override { ++heard; }
    } follower;
    Object* parent = tw.Create("Parent");
    Object* child = tw.Create("Child", parent);
    Transform& c = child->transform();
    c.SetFollower(&follower);
    EXPECT_EQ(follower.heard, 1) << "never read yet: news at once";
    // The value is dropped on purpose: the read itself is what arms the follower for the next
    // change.
    c.Position();
    parent->transform().SetLocalPosition({1, 0, 0});
    parent->transform().SetLocalPosition({2, 0, 0});
    // One call came from SetFollower and one from the first move. The second move found the
    // placement still unread and added none.
    EXPECT_EQ(follower.heard, 2) << "told once until read";
    ExpectNear(c.Position(), {2, 0, 0});
    parent->transform().SetLocalPosition({2, 0, 0});
    // A new transform already has a local position of zero, so this write changes nothing either,
    // and the follower stays quiet though the read above armed it.
    c.SetLocalPosition({0, 0, 0});
    EXPECT_EQ(follower.heard, 2) << "the same values are no change";
    parent->transform().SetLocalPosition({3, 0, 0});
    // A real change is heard again, which shows the silence before it came from the equal values
    // and not from a follower that had been dropped.
    EXPECT_EQ(follower.heard, 3);
    // The follower is a local of this test while the world belongs to the fixture and is torn down
    // later. Without this the transform would be left holding a pointer to a dead object.
    c.SetFollower(nullptr);
}

// Whatever order moves, re-parenting, sibling moves and reads come in, every read gives the
// placement worked out afresh from the local values.
void ExpectFreshPlacementsThroughRandomChanges(std::vector<Object*>& objects, uint32_t seed) {
    const uint32_t n = static_cast<uint32_t>(objects.size());
    // A linear congruential generator whose state is the seed parameter, wrapping at 32 bits; a
    // result lies in 0 to k-1, so k must not be 0. The low 8 bits are dropped because the low bits
    // of such a generator repeat after short periods, which would show in small moduli like 2 or
    // 4. A fixed seed makes a failing run repeatable.
    auto next = [&](uint32_t k) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % k;
    };
    // Works out the world position from the local values and the parent links alone, without
    // asking for any cached world value, so a stale cache cannot leak into the expectation.
    auto expected = [](const Transform* t) {
        platform::mat4 m(1);
        for (; t; t = t->Parent()) {
            const platform::mat4 local = glm::translate(platform::mat4(1), t->LocalPosition()) *
                                         glm::mat4_cast(t->LocalRotation()) *
                                         glm::scale(platform::mat4(1), t->LocalScale());
            // The loop climbs from the object to its root, so each ancestor's matrix goes on the
            // left: for a child c under p the result is P * C, which applies the child's own
            // values first.
            m = local * m;
        }
        // glm matrices are stored by column, and the fourth column holds the translation.
        return vec3(m[3]);
    };
    // Five of the six choices change something and one reads, so several changes usually pile up
    // between two reads, on objects whose cached values are in different states.
    for (int step = 0; step < 3000; ++step) {
        Transform& t = objects[next(n)]->transform();
        switch (next(6)) {
            case 0:
                // next(9) gives 0 to 8; less 4, each coordinate is a whole number from -4 to 4.
                t.SetLocalPosition(vec3(next(9), next(9), next(9)) - vec3(4));
                break;
            case 1:
                t.SetLocalEulerAngles(vec3(next(360), next(360), 0));
                break;
            case 2:
                // The same factor on all axes, 1 to 3. Unequal scales under turned parents would
                // add shear, which a position, rotation and scale cannot express. As the factor is
                // not 0, a world placement can also be turned back into local values when the
                // parent changes.
                t.SetLocalScale(vec3(1 + next(3)));
                break;
            case 3: {
                Transform& p = objects[next(n)]->transform();
                // Three times in four a random object becomes the parent, otherwise the object is
                // detached; half of the calls keep the world placement. The result is ignored,
                // since a refused call must simply leave everything as it was.
                t.SetParent(next(4) ? &p : nullptr, next(2) == 0);  // refused under itself
                break;
            }
            case 4:
                // The index runs from 0 to 79, in the small tree mostly far beyond the number of
                // siblings, so indices that are too large are part of the test.
                t.SetSiblingIndex(static_cast<int>(next(80)));
                break;
            default: {
                SCOPED_TRACE(step);
                const vec3 want = expected(&t);
                // Float error grows with the size of the numbers, and nested scales can carry
                // objects far out. The tolerance grows along: at a distance of 99 it is 0.1.
                ExpectNear(t.Position(), want, 1e-3f * (1.f + glm::length(want)));
                break;
            }
        }
    }
    // The loop reads one random object at a time, so some may not have been read since their last
    // change. This pass checks every one.
    for (Object* o : objects) {
        const vec3 want = expected(&o->transform());
        ExpectNear(o->transform().Position(), want, 1e-3f * (1.f + glm::length(want)));
    }
}

TEST_F(Objects, CachedWorldPlacementsFollowEveryChange) {
    std::vector<Object*> objects;
    // The objects form a binary tree in which i hangs under (i - 1) / 2: 1 and 2 under 0, 13 and
    // 14 under 6. Fifteen objects fill four levels.
    for (int i = 0; i < 15; ++i)
        objects.push_back(tw.Create("N" + std::to_string(i), i ? objects[(i - 1) / 2] : nullptr));
    ExpectFreshPlacementsThroughRandomChanges(objects, 12345);
}

// The same below a parent of many children, read (so clean) when it moves: the walk that
// marks a change must reach every one of them and what is below them.
TEST_F(Objects, CachedWorldPlacementsFollowEveryChangeUnderAWideParent) {
    std::vector<Object*> objects{tw.Create("Wide")};
    for (int i = 1; i < 80; ++i) objects.push_back(tw.Create("C" + std::to_string(i), objects[0]));
    // These hang under the last ten of the 79 children, so a walk that gives up partway through a
    // wide list of children leaves them stale.
    for (int i = 0; i < 10; ++i) objects.push_back(tw.Create("G", objects[70 + i]));
    // Repeated because the reads of one round clear the marks, and the next move has to set them
    // all again.
    for (float x = 1; x <= 3; ++x) {
        for (Object* o : objects) o->transform().Position();  // all read: all clean
        objects[0]->transform().SetLocalPosition({x, 0, 0});
        // Every object but the first keeps a local position of zero, so all of them stand exactly
        // where the top one does.
        for (Object* o : objects) ExpectNear(o->transform().Position(), {x, 0, 0});
    }
    ExpectFreshPlacementsThroughRandomChanges(objects, 777);
}

TEST_F(Objects, ReparentingKeepsWorldPlacementOrLocalValues) {
    Object* a = tw.Create("A");
    Object* b = tw.Create("B");
    Object* x = tw.Create("X");
    a->transform().SetLocalPosition({5, 0, 0});
    a->transform().SetLocalEulerAngles({0, 90, 0});
    a->transform().SetLocalScale({2, 2, 2});
    x->transform().SetLocalPosition({1, 2, 3});
    x->transform().SetLocalEulerAngles({0, 45, 0});

    // The world placement is kept unless the second argument says otherwise, so the local values
    // are rewritten here.
    ASSERT_TRUE(x->transform().SetParent(&a->transform()));
    ExpectNear(x->transform().Position(), {1, 2, 3});
    ExpectSameRotation(x->transform().Rotation(), math::Euler(0, 45, 0));
    // To keep a world scale of 1 under a parent scaled by 2, the local scale has to become 0.5.
    ExpectNear(x->transform().LossyScale(), vec3(1));
    EXPECT_EQ(x->transform().Parent(), &a->transform());
    EXPECT_EQ(x->Path(), "A/X");

    // Without keeping world placement, the local values stay.
    const vec3 local = x->transform().LocalPosition();
    x->transform().SetParent(&b->transform(), /*keepWorld=*/false);
    // Only the local values are held, so the object may jump in the world: it is now placed
    // relative to B instead of A.
    ExpectNear(x->transform().LocalPosition(), local);

    // Detaching to the scene root.
    const vec3 world = x->transform().Position();
    x->transform().SetParent(nullptr);
    ExpectNear(x->transform().Position(), world);
    // An object that loses its parent joins the end of the list of roots.
    EXPECT_EQ(tw.world.Roots().back(), x);
    EXPECT_EQ(x->Path(), "X");

    // No cycles.
    b->transform().SetParent(&x->transform());
    // B already hangs under X, so this would close a loop and a walk up the parents would not end.
    // The call returns false and, as the last line shows, leaves X a root.
    EXPECT_FALSE(x->transform().SetParent(&b->transform()));
    EXPECT_FALSE(x->transform().SetParent(&x->transform()));
    EXPECT_EQ(x->transform().Parent(), nullptr);
}

TEST_F(Objects, ChildrenKeepTheirOrder) {
    Object* root = tw.Create("Root");
    Object* a = tw.Create("a", root);
    Object* b = tw.Create("b", root);
    Object* c = tw.Create("c", root);
    Transform& r = root->transform();
    ASSERT_EQ(r.ChildCount(), 3u);
    EXPECT_EQ(r.GetChild(0), &a->transform());
    EXPECT_EQ(r.GetChild(2), &c->transform());
    // An index past the end gives null, not the last child.
    EXPECT_EQ(r.GetChild(3), nullptr);
    c->transform().SetSiblingIndex(0);
    EXPECT_EQ(r.GetChild(0), &c->transform());
    // The order is now c, a, b: moving c to the front pushed a from 0 to 1.
    EXPECT_EQ(a->transform().SiblingIndex(), 1);
    b->transform().SetParent(nullptr);
    b->transform().SetParent(&r);
    EXPECT_EQ(b->transform().SiblingIndex(), 2) << "a new child goes last";
}

TEST_F(Objects, ReparentingUnderAnInactiveParentDisablesAndBack) {
    // The journal is shared by the whole test program, so entries left by an earlier test would
    // otherwise end up in the text compared below.
    coretest::Journal::Clear();
    Object* off = tw.Create("Off");
    off->SetActive(false);
    Object* x = tw.Create("X");
    CoreProbe::On(x, "x");
    x->transform().SetParent(&off->transform());
    EXPECT_FALSE(x->ActiveInHierarchy());
    x->transform().SetParent(nullptr);
    EXPECT_TRUE(x->ActiveInHierarchy());
    // Awake comes once, while each change of the parent's active state that reaches the object
    // gives its own OnDisable or OnEnable. X itself was not deactivated at any point.
    EXPECT_EQ(coretest::Journal::Text(), "x.Awake x.OnEnable x.OnDisable x.OnEnable");
}

TEST_F(Objects, TagsAndNamedLayers) {
    Object* o = tw.Create("O");
    EXPECT_EQ(o->Tag(), "Untagged");
    o->SetTag("Player");
    EXPECT_TRUE(o->CompareTag("Player"));
    EXPECT_EQ(platform::Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(platform::Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(platform::Layers::LayerToName(platform::Layers::NameToLayer("Wall")), "Wall");
    EXPECT_EQ(platform::Layers::NameToLayer("NoSuchLayer"), -1);
    // Each known name sets the bit of its layer: bit 0 for Default and bit 5 for UI, together 33.
    // The unknown name adds nothing and does not spoil the rest.
    EXPECT_EQ(platform::Layers::GetMask({"Default", "UI", "Nope"}), 1u | (1u << 5));
    // Bit 2 belongs to the layer "Ignore Raycast" looked up above, so the default mask leaves that
    // layer out.
    EXPECT_EQ(platform::Layers::kDefaultRaycastMask & (1u << 2), 0u);
    o->SetLayer(platform::Layers::NameToLayer("Player"));
    EXPECT_EQ(platform::Layers::LayerToName(o->Layer()), "Player");
    // 40 is outside the layers that exist. The object falls back to layer 0 instead of keeping
    // "Player".
    o->SetLayer(40);
    EXPECT_EQ(o->Layer(), 0);
}

TEST_F(Objects, FindByPathNameAndTag) {
    Object* level = tw.Create("Level");
    Object* enemies = tw.Create("Enemies", level);
    Object* e1 = tw.Create("Enemy", enemies);
    Object* e2 = tw.Create("Enemy", enemies);
    Object* hidden = tw.Create("Hidden", level);
    e1->SetTag("Enemy");
    e2->SetTag("Enemy");
    // Carries the same tag as the two enemies but is inactive, so the tag lookups below must leave
    // it out.
    hidden->SetTag("Enemy");
    hidden->SetActive(false);

    // Two siblings share this name, and the path takes the first of them.
    EXPECT_EQ(tw.world.Find("Level/Enemies/Enemy"), e1);
    EXPECT_EQ(tw.world.Find("/Level/Enemies"), enemies);
    EXPECT_EQ(tw.world.Find("Level/Nope"), nullptr);
    // An empty path finds nothing, neither the first root nor the world as a whole.
    EXPECT_EQ(tw.world.Find(""), nullptr);
    EXPECT_EQ(level->transform().Find("Enemies/Enemy"), &e1->transform());
    // Each ".." climbs one parent: from the enemy to Enemies, then to Level, and from there down
    // to Hidden.
    EXPECT_EQ(e1->transform().Find("../../Hidden"), &hidden->transform());
    EXPECT_EQ(tw.world.Find("Level/Hidden"), hidden) << "paths find inactive objects too";

    EXPECT_EQ(tw.world.FindByName("Enemy"), e1);
    EXPECT_EQ(tw.world.FindByName("Hidden"), nullptr) << "only active objects by name";
    EXPECT_EQ(tw.world.FindWithTag("Enemy"), e1);
    EXPECT_EQ(tw.world.FindObjectsWithTag("Enemy"), (std::vector<Object*>{e1, e2}));
    EXPECT_EQ(tw.world.FindWithTag("Boss"), nullptr);
}

TEST_F(Objects, ComponentsByTypeOnTheObjectItsParentsAndChildren) {
    Object* root = tw.Create("Root");
    Object* mid = tw.Create("Mid", root);
    Object* leaf = tw.Create("Leaf", mid);
    Object* off = tw.Create("Off", mid);
    off->SetActive(false);
    auto* rootQuiet = root->AddComponent<CoreQuiet>();
    auto* midProbe = mid->AddComponent<CoreProbe>();
    auto* leafProbe = leaf->AddComponent<CoreProbe>();
    auto* leafProbe2 = leaf->AddComponent<CoreProbe>();
    auto* offProbe = off->AddComponent<CoreProbe>();

    EXPECT_EQ(leaf->GetComponent<CoreProbe>(), leafProbe);
    // The list follows the order in which the components were added.
    EXPECT_EQ(leaf->GetComponents<CoreProbe>(), (std::vector<CoreProbe*>{leafProbe, leafProbe2}));
    EXPECT_EQ(leaf->GetComponent<CoreQuiet>(), nullptr);
    // A base class finds the derived components.
    EXPECT_EQ(mid->GetComponent<CoreProbeBase>(), midProbe);
    // The search climbs from Leaf over Mid, which has none, up to Root.
    EXPECT_EQ(leaf->GetComponentInParent<CoreQuiet>(), rootQuiet);
    EXPECT_EQ(leaf->GetComponentInParent<CoreProbe>(), leafProbe) << "the object itself first";
    EXPECT_EQ(root->GetComponentInChildren<CoreProbe>(), midProbe);
    // A parent's components come before those of its children. The probe on the inactive object is
    // left out, although it hangs under the same parent as the leaf.
    EXPECT_EQ(root->GetComponentsInChildren<CoreProbe>(),
              (std::vector<CoreProbe*>{midProbe, leafProbe, leafProbe2}));
    EXPECT_EQ(root->GetComponentsInChildren<CoreProbe>(true).size(), 4u);
    // The inactive rule covers the object the search starts from too, so its own probe is found
    // only when inactive objects are asked for.
    EXPECT_EQ(off->GetComponentInChildren<CoreProbe>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<CoreProbe>(true), offProbe);

    EXPECT_EQ(tw.world.FindObjectOfType<CoreQuiet>(), rootQuiet);
    EXPECT_EQ(tw.world.FindObjectsOfType<CoreProbe>().size(), 3u);
    EXPECT_EQ(tw.world.FindObjectsOfType<CoreProbe>(true).size(), 4u);
    EXPECT_EQ(tw.world.FindObjectOfType<CoreCounter>(), nullptr);
}

TEST_F(Objects, ComponentsByRegisteredName) {
    Object* o = tw.Create("O");
    platform::Component* c = o->AddComponentByName("CoreProbe");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->TypeName(), "CoreProbe");
    // The component is reached once through its base pointer and once through the typed lookup;
    // both must lead to the same object.
    EXPECT_EQ(dynamic_cast<CoreProbe*>(c), o->GetComponent<CoreProbe>());
    EXPECT_EQ(o->AddComponentByName("NoSuchComponent"), nullptr);
}

TEST_F(Objects, RefsReadAbsentOnceTheTargetIsGoneAndConvertToBases) {
    platform::Ref<CoreProbe> r;
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Get(), nullptr);
    auto* p = tw.Make<CoreProbe>("P");
    r = p;
    // Converting to a base copies the reference, and both must later notice that the target is
    // gone.
    platform::Ref<platform::Component> base = r;
    EXPECT_EQ(base.Get(), p);
    EXPECT_TRUE(r == p);
    EXPECT_TRUE(p == r);
    platform::Destroy(p->GetObject());
    // Destruction waits for the end of the frame, so the references read absent only after this
    // step.
    tw.Step();
    EXPECT_FALSE(r);
    EXPECT_FALSE(base);
    // A new object in the same slot is not the old reference's target.
    auto* q = tw.Make<CoreProbe>("Q");
    EXPECT_FALSE(r);
    EXPECT_NE(r.Get(), q);
}

}  // namespace
