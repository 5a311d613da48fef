// Trigger volumes: who hears entries and exits, when, and in what order.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using V = std::vector<std::string>;

// Recorders added through Listen append "<listener> enter <other>" or "<listener> exit <other>" to
// the fixture's shared `events`. Comparing the whole list checks who was called, how often and in
// what order, so tests clear it between phases.
class TriggerTest : public PhysicsTest {
protected:
    // A stop area across the route at z = 10 (from z 9 to 11).
    BoxCollider* MakeStop() {
        BoxCollider* stop = Box("Stop", {0, 0, 10}, {4, 4, 2}, /*trigger=*/true);
        Listen(stop->GetObject());
        return stop;
    }
    // The walking character: a capsule (radius 0.5) whose body is moved by code.
    CapsuleCollider* MakePlayer(bool withBody = true, bool trigger = false) {
        Object* p = Make("Player");
        auto* cap = p->AddComponent<CapsuleCollider>();
        cap->isTrigger = trigger;
        if (withBody) Body(p, /*kinematic=*/true);
        Listen(p);
        return cap;
    }
    // Walks the object along z in steps of 0.3, one frame each, from z to `to`.
    void Walk(Object* o, float from, float to) {
        // Repeated adding of 0.3 drifts a little, and the slack of 1e-4 keeps the last position in
        // the walk. With equal ends, as in Walk(player, 8.7f, 8.7f), exactly one step is made.
        for (float z = from; z <= to + 1e-4f; z += 0.3f) {
            o->transform().SetPosition({0, 0, z});
            Steps();
        }
    }
};

// Follows one full pass: silence before contact, one entry for each side, silence while inside,
// one exit for each side. Clearing `events` halfway makes a repeated entry show up in the third
// phase.
TEST_F(TriggerTest, BodyMovedByCodeEntersAndLeavesTheTrigger) {
    MakeStop();
    Object* player = MakePlayer()->GetObject();
    // Its front (z + 0.5) is 0.1 short of the volume at z = 8.4; 0.2 inside at 8.7.
    Walk(player, 0, 8.4f);
    EXPECT_TRUE(events.empty());
    Walk(player, 8.7f, 8.7f);
    EXPECT_EQ(events, (V{"Stop enter Player", "Player enter Stop"}));
    // Its back (z − 0.5) leaves the volume (z 11) between 11.4 and 11.7.
    events.clear();
    // Nine positions inside the volume. At the last one the back is at 10.9, still 0.1 short of
    // the far face.
    Walk(player, 9.0f, 11.4f);
    EXPECT_TRUE(events.empty());
    Walk(player, 11.7f, 13.f);
    EXPECT_EQ(events, (V{"Stop exit Player", "Player exit Stop"}));
}

// A pair is reported once either side has a body, even a kinematic one, and it doesn't matter
// which side. Being a trigger is not enough: two triggers without a body stay silent.
TEST_F(TriggerTest, WhichPairsRaiseCallbacks) {
    struct Case {
        const char* what;
        bool moverTrigger, moverBody, stopBody;
        bool expected;
    };
    const Case cases[] = {
        {"solid collider without body", false, false, false, false},
        {"two triggers without body", true, false, false, false},
        {"kinematic body", false, true, false, true},
        {"trigger on a kinematic body", true, true, false, true},
        {"body on the trigger's side", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the world, so it is destroyed after it. The recorder holds a pointer to
        // this list for as long as the world lives.
        std::vector<std::string> heard;
        // Each case gets its own world beside the fixture's `tw`, so no colliders carry over. The
        // step length has to be set here by hand.
        test::TestWorld w;
        w.dt = 0.02f;
        Object* stop = w.Create("Stop");
        stop->transform().SetPosition({0, 0, 10});
        stop->AddComponent<BoxCollider>()->isTrigger = true;
        if (c.stopBody) stop->AddComponent<Rigidbody>()->isKinematic = true;
        stop->AddComponent<Recorder>()->out = &heard;
        Object* mover = w.Create("Mover");
        mover->AddComponent<SphereCollider>()->isTrigger = c.moverTrigger;
        if (c.moverBody) mover->AddComponent<Rigidbody>()->isKinematic = true;
        // Sixty steps from 0 to 14.75 take the mover right through the stop at 10, so a reported
        // pair owes both an entry and an exit. The step 0.25 is exact in binary, so no slack is
        // needed.
        for (float z = 0; z < 15; z += 0.25f) {
            mover->transform().SetPosition({0, 0, z});
            w.Step();
        }
        EXPECT_EQ(heard, (c.expected ? V{"Stop enter Mover", "Stop exit Mover"} : V{}));
    }
}

// The trigger is the moving side here and the solid wall is the target. The wall still hears
// first, so hearing first is not a privilege of the trigger; in both setups the collider created
// earlier leads.
TEST_F(TriggerTest, DynamicTriggerProjectileEntersASolidWall) {
    BoxCollider* wall = Box("Wall", {0, 1, 5}, {4, 4, 0.5f});
    Listen(wall->GetObject());
    SphereCollider* bullet = Sphere("Bullet", {0, 1, 0}, 0.1f, /*trigger=*/true);
    Rigidbody* rb = Body(bullet->GetObject(), false, /*gravity=*/false);
    Listen(bullet->GetObject());
    rb->SetVelocity({0, 0, 20});
    Steps(12);  // 0.24 s: it has reached the wall at 4.75 and flown on
    EXPECT_EQ(events, (V{"Wall enter Bullet", "Bullet enter Wall"}));
    // A trigger is not stopped by the wall.
    EXPECT_GT(bullet->transform().Position().z, 4.75f);
    EXPECT_NEAR(rb->Velocity().z, 20, 1e-4f);
    // 22 steps of 0.4 bring the bullet to z 8.8, well past the wall's far face at 5.25.
    Steps(10);
    EXPECT_EQ(events.back(), "Bullet exit Wall");
}

// Entry and exit must be found along the path between two steps, not just from where the bullet
// stands at the end of each.
TEST_F(TriggerTest, FastSmallProjectileDoesNotSkipAThinTarget) {
    // 0.6 units a step against a head 0.1 thick: no step ends inside it.
    BoxCollider* head = Box("Head", {0, 1, 5.3f}, {0.4f, 0.4f, 0.1f});
    Listen(head->GetObject());
    SphereCollider* bullet = Sphere("Bullet", {0, 1, 0}, 0.02f, /*trigger=*/true);
    Rigidbody* rb = Body(bullet->GetObject(), false, /*gravity=*/false);
    rb->SetVelocity({0, 0, 30});
    Steps(15);
    EXPECT_EQ(events, (V{"Head enter Bullet", "Head exit Bullet"}));
}

// Ways an overlap can end although nothing moves apart.
enum class Leave {
    DisableMover,
    DeactivateMover,
    DestroyMover,
    DestroyMoverCollider,
    RemoveMoverBody,
    DisableTrigger,
    DestroyTrigger,
};

// Each case sets up a fresh overlap in the shared world, ends it in one way and compares the exits
// that follow.
TEST_F(TriggerTest, ExitIsReportedWhenAColliderGoesAwayInside) {
    struct Case {
        Leave how;
        const char* what;
        V expected;
    };
    // A side hears the exit as long as its own object is still there and active. Losing a collider
    // or the body leaves the object's recorder working, so both sides report; a deactivated or
    // destroyed object falls silent and just the other side reports.
    const Case cases[] = {
        {Leave::DisableMover, "collider disabled", {"Stop exit Player", "Player exit Stop"}},
        {Leave::DeactivateMover, "object deactivated", {"Stop exit Player"}},
        {Leave::DestroyMover, "object destroyed", {"Stop exit Player"}},
        {Leave::DestroyMoverCollider,
         "collider destroyed",
         {"Stop exit Player", "Player exit Stop"}},
        {Leave::RemoveMoverBody, "body removed", {"Stop exit Player", "Player exit Stop"}},
        {Leave::DisableTrigger, "trigger disabled", {"Stop exit Player", "Player exit Stop"}},
        {Leave::DestroyTrigger, "trigger object destroyed", {"Player exit Stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        BoxCollider* stop = MakeStop();
        CapsuleCollider* player = MakePlayer();
        player->transform().SetPosition({0, 0, 10});
        Steps();
        // Without this entry an exit list would prove nothing, so the test stops here.
        ASSERT_EQ(events, (V{"Stop enter Player", "Player enter Stop"}));
        events.clear();
        switch (c.how) {
            case Leave::DisableMover:
                player->SetEnabled(false);
                break;
            case Leave::DeactivateMover:
                player->GetObject()->SetActive(false);
                break;
            case Leave::DestroyMover:
                Destroy(player->GetObject());
                break;
            case Leave::DestroyMoverCollider:
                Destroy(player);
                break;
            case Leave::RemoveMoverBody:
                Destroy(player->GetObject()->GetComponent<Rigidbody>());
                break;
            case Leave::DisableTrigger:
                stop->SetEnabled(false);
                break;
            case Leave::DestroyTrigger:
                Destroy(stop->GetObject());
                break;
        }
        // More than one step, so an exit reported twice would show as well.
        Steps(3);
        EXPECT_EQ(events, c.expected);
        // Loops over a copy, so the loop stays valid even if destroying an object changes the
        // world's list of roots.
        for (Object* r : std::vector<Object*>(tw.world.Roots())) Destroy(r);
        // Lets the destruction take effect before the list is cleared, so events from the cleanup
        // can't leak into the next case.
        Steps();
        events.clear();
    }
}

// The body sits on Player and the collider on its child Hips. The stop is told about the
// collider's object, Hips, and on the moving side the collider's object hears before the body's
// object. Just the parent is moved; the child follows it into the volume.
TEST_F(TriggerTest, ChildColliderOfABodyAlsoReachesTheBodysObject) {
    MakeStop();
    Object* player = Make("Player");
    Body(player, true);
    Listen(player);
    Object* hips = Make("Hips", {0, 0, 0}, player);
    hips->AddComponent<CapsuleCollider>();
    Listen(hips);
    player->transform().SetPosition({0, 0, 10});
    Steps();
    EXPECT_EQ(events, (V{"Stop enter Hips", "Hips enter Stop", "Player enter Stop"}));
}

// The collider stays inside throughout, so changing the kind of body must neither end the pair nor
// begin it anew.
TEST_F(TriggerTest, SwitchingTheBodyInsideATriggerRaisesNothing) {
    MakeStop();
    CapsuleCollider* player = MakePlayer();
    player->transform().SetPosition({0, 0, 10});
    Steps();
    events.clear();
    auto* rb = player->GetObject()->GetComponent<Rigidbody>();
    // Switched off before the body becomes dynamic; otherwise it would start to fall during the
    // next steps and could leave the volume.
    rb->useGravity = false;
    rb->isKinematic = false;
    Steps(3);
    rb->SetImmovable(true);
    Steps(3);
    rb->isKinematic = true;
    rb->SetImmovable(false);
    Steps(3);
    EXPECT_TRUE(events.empty());
}

// The three triggers share one place and size, so distance can't decide the order, and the names
// are not in alphabetical order, so sorting by name would fail.
TEST_F(TriggerTest, EntriesOfOneStepComeInCreationOrder) {
    for (const char* name : {"B", "A", "C"}) {
        BoxCollider* t = Box(name, {0, 0, 10}, vec3(2), true);
        Listen(t->GetObject());
    }
    Object* player = MakePlayer()->GetObject();
    player->transform().SetPosition({0, 0, 10});
    Steps();
    EXPECT_EQ(events, (V{"B enter Player", "Player enter B", "A enter Player", "Player enter A",
                         "C enter Player", "Player enter C"}));
}

// Disables the other collider from inside its entry callback.
class Slammer : public Component {
public:
    // Must be set before the first entry, as the callback dereferences it unchecked.
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Collider* other) override {
        out->push_back("slam " + other->GetObject()->Name());
        other->SetEnabled(false);
    }
};

TEST_F(TriggerTest, AColliderDisabledInsideAnEntryCallbackEndsThePairCleanly) {
    BoxCollider* stop = MakeStop();
    // Added after the recorder that MakeStop attached, and the expected list has them called in
    // that order: "Stop enter Player" before "slam Player".
    stop->GetObject()->AddComponent<Slammer>()->out = &events;
    CapsuleCollider* player = MakePlayer();
    player->transform().SetPosition({0, 0, 10});
    Steps();
    // The stop area heard the entry and the exit; the player, whose collider went away
    // before its turn, heard neither.
    EXPECT_EQ(events, (V{"Stop enter Player", "slam Player", "Stop exit Player"}));
    events.clear();
    // The pair is already closed, so later steps must not report the exit again.
    Steps(3);
    EXPECT_TRUE(events.empty());
    // Enabled again while still inside, the player counts as a new entry, and the same sequence
    // runs once more.
    player->SetEnabled(true);
    Steps();
    EXPECT_EQ(events, (V{"Stop enter Player", "slam Player", "Stop exit Player"}));
}

TEST_F(TriggerTest, DisabledListenersHearNothing) {
    // Just the recorder is disabled. The stop's collider stays on, so the pair still forms and the
    // player hears of it.
    MakeStop()->GetObject()->GetComponent<Recorder>()->SetEnabled(false);
    CapsuleCollider* player = MakePlayer();
    player->transform().SetPosition({0, 0, 10});
    Steps();
    EXPECT_EQ(events, (V{"Player enter Stop"}));
}

}  // namespace
}  // namespace physics_test
