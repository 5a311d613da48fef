// Routines: when they run and resume, the waits, ownership, stopping, and owners that die
// while a routine waits (run these under ASan).
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "Probes.h"
#include "support/TestWorld.h"

namespace {

using coretest::CoreProbe;
using coretest::Journal;
using platform::Object;
using platform::Routine;
using platform::RoutineHandle;
using platform::Time;

// A component whose routines are members, as game code writes them.
class Stepper : public platform::Component {
public:
    // One entry per mark, written as name@frame. The order shows what ran first, and the frame
    // shows when.
    std::vector<std::string> log;
    int frameAtStep = -1;
    // Read by the predicate in Until; a test sets it from outside while the routine waits.
    bool go = false;
    // Assigned by the test from the result of StartRoutine, so a routine may use it only after its
    // first wait.
    RoutineHandle self;

    void Mark(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::FrameCount())); }
    // The two hooks leave marks so that a test can see where in the frame a routine resumes.
    void Update() override { Mark("update"); }
    void LateUpdate() override { Mark("late"); }

    Routine Steps() {
        Mark("begin");
        co_await platform::NextFrame();
        Mark("after-frame");
        co_await platform::Wait(0.1f);
        Mark("after-wait");
    }
    Routine GameWait(float s) {
        co_await platform::Wait(s);
        Mark("game");
    }
    Routine RealWait(float s) {
        co_await platform::WaitRealtime(s);
        Mark("real");
    }
    Routine Until() {
        co_await platform::WaitUntil([this] { return go; });
        Mark("until");
    }
    // The predicate is kept, with its own state, for as long as the routine waits.
    Routine Countdown(int checks) {
        // With 3 checks the count goes to 2, then 1, then 0, and the third check ends the wait. If
        // each check worked on a fresh copy of the predicate, the count would start over and the
        // wait would not end.
        co_await platform::WaitUntil([left = checks]() mutable { return --left == 0; });
        Mark("counted");
    }
    // A wait on an answer that comes through a callback which may outlive the routine: the
    // callback shares the state, the predicate reads it through the routine's own local.
    std::function<void(int)> answer;
    Routine AwaitsAnswer() {
        auto state = std::make_shared<int>(0);
        // Takes the pointer by value, so the callback keeps the state alive by itself. With a
        // reference to the local it would write into a freed frame once the routine is gone.
        answer = [state](int v) { *state = v; };
        // A reference is enough here: the local lives in the routine's frame, which exists for as
        // long as this wait does.
        co_await platform::WaitUntil([&state] { return *state != 0; });
        Mark("answered-" + std::to_string(*state));
    }
    // The name is taken by value, so the frame has its own copy to use after the wait.
    Routine Child(std::string name) {
        Mark(name + "-in");
        co_await platform::Wait(0.05f);
        Mark(name + "-out");
    }
    Routine Parent() {
        Mark("parent-in");
        co_await Child("child");
        Mark("parent-out");
        co_await Child("second");
        Mark("parent-done");
    }
    Routine InstantChild() {
        Mark("instant");
        // Makes the function a coroutine although it has no wait, so a parent can await something
        // that is finished at once.
        co_return;
    }
    Routine ParentOfInstant() {
        co_await InstantChild();
        Mark("parent-continues");
        co_await platform::NextFrame();
    }
    Routine StopsItself() {
        // The first wait gives StartRoutine time to return and the caller time to store the handle
        // used below.
        co_await platform::NextFrame();
        Mark("stop-self");
        StopRoutine(self);
        Mark("after-stop");  // stopping takes hold at the routine's next wait
        co_await platform::NextFrame();
        Mark("never");
    }
    Routine Forever() {
        for (;;) {
            co_await platform::NextFrame();
            Mark("tick");
        }
    }
    // A routine with a local that must be destroyed with the frame.
    Routine HoldsMemory(std::shared_ptr<int> token) {
        // A local that owns memory: if the frame were dropped without running destructors, this
        // block would leak and the leak check could see it.
        auto keep = std::make_shared<std::vector<int>>(1000, 7);
        (void)token;
        for (;;) co_await platform::Wait(1.f);
    }

    bool Saw(const std::string& prefix) const {
        // Searching backwards from position 0 finds a match only at the very start, so this is a
        // test for a prefix. The added "@" makes the name match as a whole: "child" does not match
        // "child-in@1".
        for (auto& l : log)
            if (l.rfind(prefix + "@", 0) == 0) return true;
        return false;
    }
    // Gives the frame of the first matching entry, 7 for "game@7", or -1 when there is none.
    int FrameOf(const std::string& prefix) const {
        for (auto& l : log)
            if (l.rfind(prefix + "@", 0) == 0) return std::stoi(l.substr(prefix.size() + 1));
        return -1;
    }
};

class Routines : public ::testing::Test {
protected:
    test::TestWorld tw;
    Stepper* s = nullptr;
    void SetUp() override {
        s = tw.Make<Stepper>("Stepper");
        // One frame passes so that the component has started and its first updates are over.
        // Clearing the log then lets each test begin in frame 1 with no entries.
        tw.Step();
        s->log.clear();
    }
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenResumeAfterUpdatesBeforeLateUpdates) {
    s->StartRoutine(s->Steps());
    // The body has run up to its first wait before StartRoutine returns, in the frame of the
    // caller.
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin@1"}));
    tw.Step();
    // frame 2: update, the routine resumes, late update
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin@1", "update@2", "after-frame@2", "late@2"}));
    tw.Advance(0.2f);
    EXPECT_TRUE(s->Saw("after-wait"));
}

TEST_F(Routines, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
    s->StartRoutine(s->GameWait(0.5f));
    s->StartRoutine(s->RealWait(0.5f));
    Time::SetTimeScale(0.f);
    tw.Advance(1.f);
    EXPECT_TRUE(s->Saw("real"));
    EXPECT_FALSE(s->Saw("game"));
    Time::SetTimeScale(1.f);
    // None of the second spent at time scale zero counts, so the wait of 0.5 s has only 0.45 s
    // behind it here and 0.55 s after the next advance.
    tw.Advance(0.45f);
    EXPECT_FALSE(s->Saw("game"));
    tw.Advance(0.1f);
    EXPECT_TRUE(s->Saw("game"));
}

TEST_F(Routines, GameWaitEndsOnTheFrameItsTimeIsReached) {
    // 6 frames of 1/60 s = 0.1 s: started in frame 1, due in frame 7.
    s->StartRoutine(s->GameWait(0.1f));
    tw.Step(10);
    EXPECT_EQ(s->FrameOf("game"), 7);
    // A zero wait still waits for the next frame.
    s->log.clear();
    s->StartRoutine(s->GameWait(0.f));
    EXPECT_FALSE(s->Saw("game"));
    tw.Step();
    // Ten steps from frame 1 led to frame 11, where the wait began; the next frame is 12.
    EXPECT_EQ(s->FrameOf("game"), 12);
}

TEST_F(Routines, WaitUntilChecksFromTheNextFrame) {
    s->go = true;
    s->StartRoutine(s->Until());
    // The condition is true from the start, yet it is not looked at until the next frame.
    EXPECT_FALSE(s->Saw("until"));
    tw.Step();
    EXPECT_TRUE(s->Saw("until"));
    s->go = false;
    s->log.clear();
    s->StartRoutine(s->Until());
    tw.Step(5);
    EXPECT_FALSE(s->Saw("until"));
    s->go = true;
    tw.Step();
    EXPECT_TRUE(s->Saw("until"));
}

TEST_F(Routines, AWaitKeepsItsPredicateWithItsState) {
    const int64_t start = Time::FrameCount();
    s->StartRoutine(s->Countdown(3));
    tw.Step(2);
    EXPECT_FALSE(s->Saw("counted"));
    tw.Step();
    // Checks fall in the three frames after the start, so two steps leave one check to go and the
    // third step ends the wait.
    EXPECT_EQ(s->FrameOf("counted"), start + 3) << "checked once a frame from the next on";
}

TEST_F(Routines, AnAnswerThroughACallbackThatOutlivesTheRoutine) {
    s->StartRoutine(s->AwaitsAnswer());
    tw.Step(2);
    // The callback exists already, because starting the routine ran it up to its wait and so past
    // the assignment.
    s->answer(2);
    tw.Step();
    EXPECT_TRUE(s->Saw("answered-2"));

    // The owner goes while the routine waits; the late answer writes only the shared state.
    auto* other = tw.Make<Stepper>("Other");
    other->StartRoutine(other->AwaitsAnswer());
    // A copy is kept, since the component that holds the original is about to be destroyed.
    auto late = other->answer;
    tw.Step();
    platform::Destroy(other->GetObject());
    tw.Step(2);
    // The routine's frame and its own pointer to the state are gone; the pointer inside the
    // callback keeps the number alive for this write.
    late(1);
    tw.Step();
}

TEST_F(Routines, AwaitingAChildRoutineResumesTheParentWhenTheChildEnds) {
    RoutineHandle h = s->StartRoutine(s->Parent());
    // Awaiting a child runs it at once up to its own first wait, so both marks fall in the same
    // frame.
    EXPECT_EQ(s->log, (std::vector<std::string>{"parent-in@1", "child-in@1"}));
    tw.Advance(0.2f);
    EXPECT_TRUE(s->Saw("parent-done"));
    EXPECT_LT(s->FrameOf("child-out"), s->FrameOf("parent-out") + 1);
    EXPECT_LE(s->FrameOf("parent-out"), s->FrameOf("second-in"));
    EXPECT_FALSE(tw.world.IsRoutineRunning(h));

    s->log.clear();
    s->StartRoutine(s->ParentOfInstant());
    // A child that does not wait hands control straight back: the parent goes on in the same
    // frame, before StartRoutine returns.
    EXPECT_EQ(s->log,
              (std::vector<std::string>{"instant@" + std::to_string(Time::FrameCount()),
                                        "parent-continues@" + std::to_string(Time::FrameCount())}));
}

TEST_F(Routines, StopRoutineStopAllAndARoutineStoppingItself) {
    RoutineHandle a = s->StartRoutine(s->Forever());
    RoutineHandle b = s->StartRoutine(s->Forever());
    EXPECT_TRUE(tw.world.IsRoutineRunning(a));
    tw.Step();
    EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "tick@2"), 2);
    s->StopRoutine(a);
    // Stopping from outside takes hold at once, with no frame needed in between.
    EXPECT_FALSE(tw.world.IsRoutineRunning(a));
    EXPECT_TRUE(tw.world.IsRoutineRunning(b));
    tw.Step();
    EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "tick@3"), 1);
    s->StopAllRoutines();
    tw.Step();
    EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "tick@4"), 0);
    s->StopRoutine(a);  // stopping again, or a handle that never ran, is harmless
    s->StopRoutine({});

    s->log.clear();
    s->self = s->StartRoutine(s->StopsItself());
    tw.Step();
    // The handle reads as stopped after the frame in which the routine stopped itself, though its
    // body went on to the next wait.
    EXPECT_FALSE(tw.world.IsRoutineRunning(s->self));
    tw.Step(3);
    EXPECT_TRUE(s->Saw("after-stop"));
    EXPECT_FALSE(s->Saw("never"));
}

TEST_F(Routines, StoppingARoutineFromAnotherRoutineOfTheSamePass) {
    // Two routines resume in the same frame; the first stops the second before it runs.
    RoutineHandle victim;
    // Both routines sit on one component, so their order of starting is the only thing that
    // decides which resumes first.
    struct Killer : platform::Component {
        RoutineHandle* victim = nullptr;
        int runs = 0;
        Routine Kill() {
            co_await platform::NextFrame();
            StopRoutine(*victim);
        }
        Routine Victim() {
            co_await platform::NextFrame();
            ++runs;
        }
    };
    auto* k = tw.Make<Killer>("Killer");
    // A pointer to the handle, because the victim has not been started yet. Kill reads it a frame
    // later, when it has been filled in.
    k->victim = &victim;
    // Must be started before the victim: routines waiting for the same frame resume in the order
    // they were started, and the stop has to come first.
    k->StartRoutine(k->Kill());
    victim = k->StartRoutine(k->Victim());
    tw.Step(2);
    EXPECT_EQ(k->runs, 0);
}

TEST_F(Routines, DisablingTheOwnerKeepsItsRoutinesDeactivatingOrDestroyingEndsThem) {
    RoutineHandle h = s->StartRoutine(s->Forever());
    // Disabling the component stops its updates but not its routines, so the ticks go on.
    s->SetEnabled(false);
    tw.Step(2);
    EXPECT_TRUE(tw.world.IsRoutineRunning(h));
    EXPECT_TRUE(s->Saw("tick"));

    s->GetObject()->SetActive(false);
    // Deactivating the object ends the routine at once, without waiting for a step.
    EXPECT_FALSE(tw.world.IsRoutineRunning(h));
    s->log.clear();
    s->GetObject()->SetActive(true);
    tw.Step(2);
    EXPECT_FALSE(s->Saw("tick")) << "a deactivated object's routines do not come back";

    h = s->StartRoutine(s->Forever());
    // Here only the component is destroyed while its object stays, and that too must end the
    // routine.
    platform::Destroy(s);
    tw.Step();
    EXPECT_FALSE(tw.world.IsRoutineRunning(h));
}

TEST_F(Routines, DeactivatingAParentEndsTheRoutinesOfEverythingBelow) {
    Object* root = tw.Create("Root");
    auto* below = tw.Create("Below", root)->AddComponent<Stepper>();
    RoutineHandle h = below->StartRoutine(below->Forever());
    // The object below keeps its own active flag; it is the change above it that has to reach its
    // routines.
    root->SetActive(false);
    EXPECT_FALSE(tw.world.IsRoutineRunning(h));
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    s->GetObject()->SetActive(false);
    RoutineHandle h = s->StartRoutine(s->Forever());
    // A refused start gives an empty handle and a line in the log, so the caller can tell and
    // nothing is left waiting.
    EXPECT_FALSE(h);
    EXPECT_TRUE(tw.Logged("Routine not started"));
}

TEST_F(Routines, OwnersDyingMidWaitFreeTheirFrames) {
    // Each way an owner can go while its routine waits; the frame and its locals are freed
    // with it (the shared token counts live frames).
    auto token = std::make_shared<int>(0);
    // Holds the token by reference, so the lambda adds nothing to the count.
    auto hold = [&](Stepper* st) { return st->StartRoutine(st->HoldsMemory(token)); };

    auto* a = tw.Make<Stepper>("A");
    auto* b = tw.Make<Stepper>("B");
    auto* c = tw.Make<Stepper>("C");
    auto* d = tw.Make<Stepper>("D");
    hold(a);
    hold(b);
    hold(c);
    hold(d);
    // One for the test's own pointer and one for each of the four waiting frames.
    EXPECT_EQ(token.use_count(), 5);
    platform::Destroy(a->GetObject());  // object destroyed
    platform::Destroy(b);               // component destroyed
    c->GetObject()->SetActive(false);   // object deactivated
    // The two destructions take effect at the end of the frame, so the count is read after a step.
    tw.Step();
    // What is left is the test's pointer and the frame of D, whose owner is still alive and
    // active.
    EXPECT_EQ(token.use_count(), 2);
    {
        test::TestWorld other;
        auto* e = other.Make<Stepper>("E");
        e->StartRoutine(e->HoldsMemory(token));
        EXPECT_EQ(token.use_count(), 3);
    }  // the world goes, with a routine waiting
    EXPECT_EQ(token.use_count(), 2);
    EXPECT_TRUE(tw.world.LoadSceneFile(std::string(RAILSHOT_SOURCE_DIR) +
                                       "/tests/data/core/scenes/Empty.json"));
    // The scene load removes D with the rest of the old scene, so only the test's own pointer
    // remains.
    EXPECT_EQ(token.use_count(), 1) << "a scene load ends the old scene's routines";
}

TEST_F(Routines, RoutinesStartedByRoutinesAndDestroyHooksAreSafe) {
    struct Spawner : platform::Component {
        int spawned = 0;
        Routine Inner() {
            ++spawned;
            co_await platform::Wait(0.1f);
            ++spawned;
        }
        Routine Outer() {
            // Fifty rounds, one per frame, take less than a second of 1/60 s frames, and the last
            // Inner has another 0.1 s to finish within the second advanced below.
            for (int i = 0; i < 50; ++i) {
                StartRoutine(Inner());  // the routine list grows while it is walked
                co_await platform::NextFrame();
            }
        }
        Routine Late() { co_await platform::Wait(10.f); }
        // Starts a routine on an owner that is already on its way out. Its wait of 10 s would
        // outlast the test, so only the end of the owner can remove it.
        void OnDestroy() override { StartRoutine(Late()); }
    };
    auto* sp = tw.Make<Spawner>("Spawner");
    sp->StartRoutine(sp->Outer());
    tw.Advance(1.f);
    // Each of the 50 inner routines counts twice, before and after its wait.
    EXPECT_EQ(sp->spawned, 100);
    platform::Destroy(sp->GetObject());
    tw.Step(2);
    // Covers the routine started in OnDestroy as well: it must not stay in the list without an
    // owner.
    EXPECT_EQ(tw.world.RoutineCount(), 0u);
}

TEST_F(Routines, InvokeCallsLaterOnGameTimeInvokeRealtimeOnRealTime) {
    int game = 0, real = 0;
    s->Invoke(0.3f, [&] { ++game; });
    s->InvokeRealtime(0.3f, [&] { ++real; });
    Time::SetTimeScale(0.f);
    tw.Advance(0.5f);
    // No game time has passed at time scale zero, while the real-time call has had its 0.3 s.
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1.f);
    // The full 0.3 s of game time is still to run when the scale returns to 1, and 0.35 s covers
    // it.
    tw.Advance(0.35f);
    EXPECT_EQ(game, 1);
    // Like any routine, a delayed call ends with its owner.
    RoutineHandle h = s->Invoke(0.1f, [&] { ++game; });
    EXPECT_TRUE(h);
    platform::Destroy(s->GetObject());
    tw.Advance(0.3f);
    // The owner was destroyed before the 0.1 s were up, so the second call does not come and the
    // count stays at 1.
    EXPECT_EQ(game, 1);
}

}  // namespace
