// Component hooks: which run, how often, and in what order, as objects and components are
// created, enabled, activated and destroyed.
#include <gtest/gtest.h>

#include "Probes.h"
#include "platform/scene/Handle.h"
#include "support/TestWorld.h"

namespace {

using coretest::CoreCounter;
using coretest::CoreProbe;
using coretest::Journal;
using platform::Object;
using platform::Ref;

// The journal is shared by all tests in the program and outlives each world, so it is emptied
// before every test. The world itself is new for each one.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { Journal::Clear(); }
    test::TestWorld tw;

    CoreProbe* Probe(Object* o, const std::string& label) { return CoreProbe::On(o, label); }
};

// Meant for objects that are already inactive. On an active object the probe would run Awake and
// OnEnable as soon as it was added, before SetEnabled could hold it back.
CoreProbe* Labelled(Object* o, const std::string& label, bool enabled = true) {
    auto* p = CoreProbe::On(o, label);
    p->SetEnabled(enabled);
    return p;
}

TEST_F(Lifecycle, AddedComponentAwakesAndEnablesAtOnceAndStartsBeforeItsFirstUpdate) {
    Object* o = tw.Create("A");
    o->SetActive(false);
    CoreProbe* p = Labelled(o, "a");
    p->logFrames = true;
    EXPECT_EQ(Journal::Text(), "");
    o->SetActive(true);
    EXPECT_EQ(Journal::Text(), "a.Awake a.OnEnable");
    tw.Step();
    EXPECT_EQ(Journal::Text(), "a.Awake a.OnEnable a.Start a.Update a.LateUpdate");
    tw.Step();
    // Only Start is compared after the second frame, because the full journal would now hold a
    // second round of frame hooks as well.
    EXPECT_EQ(Journal::Text("Start"), "a.Start");
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(p->lates, 2);
}

TEST_F(Lifecycle, DisabledComponentAwakesButStartsOnlyOnceEnabledAndOnlyOnce) {
    Object* o = tw.Create("A");
    o->SetActive(false);
    CoreProbe* p = Labelled(o, "a", /*enabled=*/false);
    o->SetActive(true);
    tw.Step(3);
    // Awake depends on the object being active and not on the component being enabled, so it has
    // run although OnEnable, Start and Update have not.
    EXPECT_EQ(Journal::Text(), "a.Awake");
    EXPECT_EQ(p->updates, 0);

    p->SetEnabled(true);
    EXPECT_EQ(Journal::Text(), "a.Awake a.OnEnable");
    tw.Step();
    EXPECT_EQ(Journal::Text(), "a.Awake a.OnEnable a.Start");
    EXPECT_EQ(p->updates, 1);

    p->SetEnabled(false);
    tw.Step();
    p->SetEnabled(true);
    tw.Step();
    EXPECT_EQ(Journal::Text(), "a.Awake a.OnEnable a.Start a.OnDisable a.OnEnable");
    // One update came from the first enabled frame and one from the last; the disabled frame
    // between them added none, and Start was not repeated.
    EXPECT_EQ(p->updates, 2);
}

TEST_F(Lifecycle, ActivationRunsEnableAndDisableHooksBelowButAwakeOnlyOnce) {
    Object* parent = tw.Create("Parent");
    parent->SetActive(false);
    Object* child = tw.Create("Child", parent);
    Labelled(parent, "parent");
    CoreProbe* c = Labelled(child, "child");
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(Journal::Text(), "");

    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    // The whole subtree wakes before anything in it is enabled, parent first in both rounds, so an
    // OnEnable can count on its children having run Awake.
    EXPECT_EQ(Journal::Text(), "parent.Awake child.Awake parent.OnEnable child.OnEnable");
    tw.Step();
    Journal::Clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(c->IsActiveAndEnabled());
    // The component's own flag is untouched by the parent; only the combined state in
    // IsActiveAndEnabled changes.
    EXPECT_TRUE(c->Enabled());
    EXPECT_EQ(Journal::Text(), "parent.OnDisable child.OnDisable");
    const int updates = c->updates;
    tw.Step(2);
    EXPECT_EQ(c->updates, updates);

    Journal::Clear();
    child->SetActive(false);  // already inactive through the parent: nothing runs
    parent->SetActive(true);
    // The child switched itself off while the parent was inactive, so the returning parent does
    // not bring it back. It is enabled only by its own SetActive below.
    EXPECT_EQ(Journal::Text(), "parent.OnEnable");
    child->SetActive(true);
    EXPECT_EQ(Journal::Text(), "parent.OnEnable child.OnEnable");
    tw.Step();
    EXPECT_EQ(c->updates, updates + 1) << "updated again once active, without a second Start";
    EXPECT_EQ(Journal::Text("Start"), "");
}

TEST_F(Lifecycle, StartsRunInCreationOrderBeforeAnyUpdate) {
    CoreProbe* a = Probe(tw.Create("A"), "a");
    CoreProbe* b = Probe(tw.Create("B"), "b");
    CoreProbe* c = Probe(tw.Create("C"), "c");
    for (CoreProbe* p : {a, b, c}) p->logFrames = true;
    // Awake and OnEnable already ran when the probes were added to active objects. Clearing leaves
    // just the hooks of the frame.
    Journal::Clear();
    tw.Step();
    EXPECT_EQ(Journal::Text(),
              "a.Start b.Start c.Start a.Update b.Update c.Update a.LateUpdate "
              "b.LateUpdate c.LateUpdate");
}

TEST_F(Lifecycle, ComponentAddedDuringAnUpdateStartsNextFrameBeforeItsFirstUpdate) {
    CoreProbe* spawner = Probe(tw.Create("Spawner"), "spawner");
    CoreProbe* made = nullptr;
    spawner->onUpdate = [&](CoreProbe& self) {
        // The callback runs on every update of the spawner, so this check keeps the second frame
        // from making another object.
        if (made) return;
        made = Probe(tw.Create("Made"), "made");
        made->logFrames = true;
    };
    tw.Step();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->updates, 0);  // enabled mid-frame: not updated in that frame
    EXPECT_EQ(Journal::Text("made"), "made.Awake made.OnEnable");
    tw.Step();
    // FixedUpdate shows up here because two frames of 1/60 second make about 33 ms of game time,
    // which passes the first 20 ms physics step. One frame, about 17 ms, does not. Start still
    // comes before it.
    EXPECT_EQ(Journal::Text("made"),
              "made.Awake made.OnEnable made.Start made.FixedUpdate made.Update made.LateUpdate");
}

TEST_F(Lifecycle, ComponentDisabledByAnEarlierUpdateIsNotUpdatedThatFrame) {
    CoreProbe* first = Probe(tw.Create("First"), "first");
    CoreProbe* second = Probe(tw.Create("Second"), "second");
    tw.Step();
    // Set after a first frame in which both probes were updated once. In the next frame `first`
    // runs earlier, being created earlier, so `second` stays at 1 while `first` reaches 2.
    first->onUpdate = [&](CoreProbe&) { second->SetEnabled(false); };
    tw.Step();
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(first->updates, 2);
}

TEST_F(Lifecycle, PhysicsStepsEveryTwentyMillisecondsOfGameTime) {
    CoreProbe* p = Probe(tw.Create("A"), "a");
    tw.Step(60);  // one second at 60 frames a second
    // 1000 ms of game time hold 50 steps of 20 ms. At half speed the same 60 frames give 500 ms
    // and 25 more steps, hence 75 below, and at scale 0 no step is added.
    EXPECT_EQ(p->fixeds, 50);
    platform::Time::SetTimeScale(0.5f);
    tw.Step(60);
    EXPECT_EQ(p->fixeds, 75);
    platform::Time::SetTimeScale(0.f);
    tw.Step(60);
    EXPECT_EQ(p->fixeds, 75);
    // The time scale is global and not part of the world, so it must be put back or later tests
    // would run with time standing still.
    platform::Time::SetTimeScale(1.f);
}

TEST_F(Lifecycle, HooksThatAreNotOverriddenLeaveTheFrameLists) {
    // CoreCounter overrides Update only; it still counts every frame after the others left.
    auto* c = tw.Make<CoreCounter>("Counter");
    tw.Step(5);
    EXPECT_EQ(c->updates, 5);
    // Switching off and on has to put the component back among those updated: 5 updates before and
    // 2 after give 7.
    c->SetEnabled(false);
    c->SetEnabled(true);
    tw.Step(2);
    EXPECT_EQ(c->updates, 7);
}

// ---------------------------------------------------------------- destruction

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Object* o = tw.Create("Doomed");
    Object* child = tw.Create("Child", o);
    CoreProbe* p = Probe(o, "doomed");
    CoreProbe* cp = Probe(child, "child");
    // Handles turn false once their target is gone. The raw pointers must not be used after the
    // frame that destroys the objects, so the checks go through these.
    Ref<Object> ro = o, rc = child;
    Ref<CoreProbe> rp = p, rcp = cp;
    tw.Step();
    Journal::Clear();

    bool seenDuringFrame = false;
    CoreProbe* watcher = Probe(tw.Create("Watcher"), "watcher");
    tw.Step();
    // LateUpdate follows the updates of the same frame, so this looks at the doomed probe after
    // its destruction was asked for but before the frame ends.
    watcher->onLate = [&](CoreProbe&) { seenDuringFrame = static_cast<bool>(rp); };
    p->onUpdate = [&](CoreProbe& self) { platform::Destroy(self.GetObject()); };
    tw.Step();
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rcp);
    EXPECT_EQ(tw.world.Find("Doomed"), nullptr);
    EXPECT_EQ(Journal::Text("doomed"), "doomed.OnDisable doomed.OnDestroy");
    // Only the parent was named in Destroy; the child gets its own disable and destroy hooks as
    // part of the subtree.
    EXPECT_EQ(Journal::Text("child"), "child.OnDisable child.OnDestroy");
}

TEST_F(Lifecycle, DestroyAfterADelayCountsGameTime) {
    Object* o = tw.Create("Doomed");
    Ref<Object> r = o;
    tw.Step();
    platform::Destroy(o, 0.5f);
    // Of the 0.5 seconds, 0.45 pass here, the second at scale 0 adds nothing, and the last 0.1
    // brings the total to 0.55, past the delay.
    tw.Advance(0.45f);
    EXPECT_TRUE(r);
    platform::Time::SetTimeScale(0.f);
    tw.Advance(1.f);
    EXPECT_TRUE(r) << "a delay in game time stands still at time scale 0";
    platform::Time::SetTimeScale(1.f);
    tw.Advance(0.1f);
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    Object* o = tw.Create("Keep");
    CoreProbe* a = Probe(o, "a");
    CoreProbe* b = Probe(o, "b");
    Ref<CoreProbe> ra = a;
    tw.Step();
    platform::Destroy(a);
    EXPECT_EQ(o->GetComponents<CoreProbe>().size(), 2u) << "still there until the frame ends";
    tw.Step();
    EXPECT_FALSE(ra);
    ASSERT_EQ(o->GetComponents<CoreProbe>().size(), 1u);
    EXPECT_EQ(o->GetComponent<CoreProbe>(), b);
    EXPECT_EQ(Journal::Text("a."), "a.Awake a.OnEnable a.Start a.OnDisable a.OnDestroy");
}

TEST_F(Lifecycle, DestroyHooksFollowWhatRanBefore) {
    // Never active: no hooks at all. Inactive after waking: destroy hook, no disable hook.
    Object* never = tw.Create("Never");
    never->SetActive(false);
    Labelled(never, "never");
    Object* asleep = tw.Create("Asleep");
    Probe(asleep, "asleep");
    asleep->SetActive(false);
    // The sleeping probe has logged Awake, OnEnable and OnDisable by now. Clearing them leaves
    // only what the destruction itself runs.
    Journal::Clear();
    platform::Destroy(never);
    platform::Destroy(asleep);
    tw.Step();
    EXPECT_EQ(Journal::Text(), "asleep.OnDestroy");
}

TEST_F(Lifecycle, DestroyAskedTwiceOrOnAChildOfADoomedObjectRunsOnce) {
    Object* o = tw.Create("O");
    Object* c = tw.Create("C", o);
    Probe(o, "o");
    Probe(c, "c");
    platform::Destroy(c);
    platform::Destroy(o);
    platform::Destroy(o, 0.2f);
    // Long enough for the 0.2 second request to fall due as well, when its object has already been
    // destroyed by the immediate one.
    tw.Advance(0.5f);
    EXPECT_EQ(Journal::Text("o.OnDestroy"), "o.OnDestroy");
    EXPECT_EQ(Journal::Text("c.OnDestroy"), "c.OnDestroy");
}

TEST_F(Lifecycle, DestroyHooksMayDestroyMore) {
    CoreProbe* a = Probe(tw.Create("A"), "a");
    CoreProbe* b = Probe(tw.Create("B"), "b");
    Ref<CoreProbe> rb = b;
    // This hook runs while the frame's destructions are being carried out. The request it makes is
    // still handled in the same frame, which is why one Step below empties the world.
    a->onDestroy = [&](CoreProbe&) { platform::Destroy(rb->GetObject()); };
    platform::Destroy(a->GetObject());
    tw.Step();
    EXPECT_FALSE(rb);
    EXPECT_EQ(tw.world.ObjectCount(), 0u);
}

TEST_F(Lifecycle, WhatADestroyHookCreatesBelowTheDyingObjectDiesWithIt) {
    Object* o = tw.Create("Dying");
    CoreProbe* p = Probe(o, "dying");
    Ref<Object> made;
    Ref<CoreProbe> added;
    // Both additions go onto an object whose destruction is under way: a new child and a new
    // component. Neither may survive it.
    p->onDestroy = [&](CoreProbe& self) {
        made = tw.world.CreateObject("Late", self.GetObject());
        added = CoreProbe::On(self.GetObject(), "added");
    };
    const size_t live = platform::HandleTable::LiveCount();
    platform::Destroy(o);
    tw.Step();
    EXPECT_FALSE(made);
    EXPECT_FALSE(added);
    EXPECT_EQ(tw.world.ObjectCount(), 0u);
    // Not merely equal: the dying object and its probe held handles when `live` was read, so the
    // count must end lower. A leaked late child or component would push it back up.
    EXPECT_LT(platform::HandleTable::LiveCount(), live);
    tw.Step();  // nothing left that points at freed memory (ASan checks this)
}

struct DestroyWatch : platform::WorldSystem {
    std::vector<std::string> objects;
    // Called with a component as well as for the object itself, where `c` is null. Only the latter
    // is recorded, so each object appears once. The name is copied because the object is about to
    // be freed.
    void OnDestroying(Object* o, platform::Component* c) override {
        if (!c) objects.push_back(o->Name());
    }
};

TEST_F(Lifecycle, SystemsHearOfEveryObjectThatIsFreed) {
    // Obtained before anything is destroyed, so that the system is in the world to hear of it.
    auto* watch = tw.world.GetSystem<DestroyWatch>();
    Object* root = tw.Create("Root");
    Object* mid = tw.Create("Mid", root);
    tw.Create("Leaf", mid);
    platform::Destroy(root);
    tw.Step();
    // Sorted because the test asks only that each object is reported once, not in which order.
    std::sort(watch->objects.begin(), watch->objects.end());
    EXPECT_EQ(watch->objects, (std::vector<std::string>{"Leaf", "Mid", "Root"}));
}

TEST_F(Lifecycle, WorldTeardownRunsTheDestroyHooks) {
    {
        // A second world in its own scope, ended by the closing brace without any call to Destroy.
        // The journal outlives it, so its hooks can be read afterwards.
        test::TestWorld other;
        Object* o = other.Create("O");
        CoreProbe::On(o, "torn");
        other.Step();
    }
    EXPECT_EQ(Journal::Text("torn"),
              "torn.Awake torn.OnEnable torn.Start torn.OnDisable torn.OnDestroy");
}

}  // namespace
