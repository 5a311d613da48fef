/*
 * Drives animators with small in-memory controllers and checks states, times, event calls,
 * warnings and keyed transforms. A test registers JSON under a name, gives that name to an
 * animator, sets parameters and steps the world; Play, Rebind and SetController change the state
 * at once, while parameters take effect in a step. Probes on the animated object collect the event
 * calls in order, and warnings are counted in the world's log. Registered controllers sit in a
 * cache shared by the tests, so they have to be provided before SetController asks for them.
 */
#include <functional>

#include <gtest/gtest.h>

#include "AnimProbe.h"
#include "AnimTestAssets.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "support/TestWorld.h"

using namespace platform;
using test::AnimProbe;

namespace {

// Holds one world and the probe of the animator made last. Tests that need other frame times set
// `w.dt` before stepping.
class AnimatorTest : public ::testing::Test {
protected:
    // Names such as "events" are used by several tests; emptying the cache keeps one test's
    // controllers from reaching the next.
    ~AnimatorTest() override { AnimatorController::ClearCache(); }

    // An animator (with a probe for its events) on "Root/<name>".
    Animator* Make(const std::string& controllerName, const std::string& name = "Enemy") {
        // The root is shared by later calls, which gives the paths "Root/Enemy" and "Root/Bare"
        // that the warnings are checked for.
        Object* root = w.world.Find("Root") ? w.world.Find("Root") : w.Create("Root");
        Object* o = w.Create(name, root);
        // Replaces the probe of an earlier call, so a test with two animators has to keep the
        // first one itself. It is added before the controller is set, so an event at time 0
        // already finds its receiver.
        probe = o->AddComponent<AnimProbe>();
        Animator* a = o->AddComponent<Animator>();
        if (!controllerName.empty()) a->SetController(controllerName);
        return a;
    }
    // Counts log lines that begin with "warning:" and contain the fragment; a line with the
    // fragment twice still counts once.
    int Warnings(const std::string& fragment) const {
        int n = 0;
        for (auto& l : w.logs)
            if (l.rfind("warning:", 0) == 0 && l.find(fragment) != std::string::npos) ++n;
        return n;
    }

    test::TestWorld w;
    AnimProbe* probe = nullptr;
};

// Attack has no condition, just an exit time of 1, so it leaves for Idle at the end of its 0.5 s.
// Calm starts as true, which blocks Phase2 -> Other until a test clears it. Walk is the name of
// both a state and a parameter.
const char* kMachine = R"json({
  "parameters": [
    {"name": "Go", "type": "trigger"},
    {"name": "Die", "type": "trigger"},
    {"name": "Walk", "type": "bool"},
    {"name": "Calm", "type": "bool", "default": true},
    {"name": "Speed", "type": "float"},
    {"name": "Phase", "type": "int"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Attack", "length": 0.5},
    {"name": "Walk", "length": 1, "loop": true},
    {"name": "Run", "length": 1, "loop": true},
    {"name": "Phase2", "length": 1, "loop": true},
    {"name": "Other", "length": 1, "loop": true},
    {"name": "Death", "length": 2}
  ],
  "transitions": [
    {"from": "any", "to": "Death", "conditions": [{"parameter": "Die", "mode": "if"}]},
    {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Go", "mode": "if"}]},
    {"from": "Attack", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "if"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "ifNot"}]},
    {"from": "Walk", "to": "Run",
     "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}]},
    {"from": "Run", "to": "Walk",
     "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.5}]},
    {"from": "Idle", "to": "Phase2",
     "conditions": [{"parameter": "Phase", "mode": "equals", "threshold": 2}]},
    {"from": "Phase2", "to": "Other",
     "conditions": [{"parameter": "Phase", "mode": "notEquals", "threshold": 2},
                    {"parameter": "Calm", "mode": "ifNot"}]}
  ]
})json";

// `run` starts with the animator in Idle and may check states on the way; `expected` is the state
// it has to end in.
struct TransitionCase {
    const char* name;
    std::function<void(Animator&, test::TestWorld&)> run;
    const char* expected;
};

TEST_F(AnimatorTest, TransitionTable) {
    test::ProvideController("machine", kMachine);
    const TransitionCase cases[] = {
        {"a trigger moves the state and is used up",
         [](Animator& a, test::TestWorld& w) {
             a.SetTrigger("Go");
             w.Step();
             // A trigger can be read like a bool: true while it waits, false once a transition has
             // used it.
             EXPECT_FALSE(a.GetBool("Go"));
         },
         "Attack"},
        {"exit time leaves a clip that does not loop at its end",
         [](Animator& a, test::TestWorld& w) {
             a.SetTrigger("Go");
             // 0.45 s is short of Attack's 0.5 s, and the next 0.1 s crosses it.
             w.Advance(0.45f);
             EXPECT_EQ(a.CurrentStateName(), "Attack");
             w.Advance(0.1f);
         },
         "Idle"},
        {"a trigger no transition uses stays set until one does",
         [](Animator& a, test::TestWorld& w) {
             a.SetBool("Walk", true);
             w.Step();
             a.SetTrigger("Go");
             // No transition out of Walk asks for Go, so three frames pass without using it up.
             w.Step(3);
             EXPECT_EQ(a.CurrentStateName(), "Walk");
             EXPECT_TRUE(a.GetBool("Go"));
             a.SetBool("Walk", false);
             w.Step();  // Walk -> Idle -> Attack in one frame
             EXPECT_FALSE(a.GetBool("Go"));
         },
         "Attack"},
        {"bool if, then ifNot",
         [](Animator& a, test::TestWorld& w) {
             a.SetBool("Walk", true);
             w.Step();
             EXPECT_EQ(a.CurrentStateName(), "Walk");
             a.SetBool("Walk", false);
             w.Step();
         },
         "Idle"},
        {"float greater and less are strict",
         [](Animator& a, test::TestWorld& w) {
             a.SetBool("Walk", true);
             a.SetFloat("Speed", 0.5f);
             // At exactly 0.5 "greater than 0.5" is false and Walk stays. Later the same 0.5 keeps
             // Run, because "less than 0.5" is false too.
             w.Step(2);
             EXPECT_EQ(a.CurrentStateName(), "Walk");
             a.SetFloat("Speed", 0.51f);
             w.Step();
             EXPECT_EQ(a.CurrentStateName(), "Run");
             a.SetFloat("Speed", 0.5f);
             w.Step();
             EXPECT_EQ(a.CurrentStateName(), "Run");
             a.SetFloat("Speed", 0.2f);
             w.Step();
         },
         "Walk"},
        {"int equals, then notEquals together with a bool",
         [](Animator& a, test::TestWorld& w) {
             a.SetInteger("Phase", 2);
             w.Step();
             EXPECT_EQ(a.CurrentStateName(), "Phase2");
             // 3 satisfies notEquals 2, but the transition needs both of its conditions.
             a.SetInteger("Phase", 3);
             w.Step();
             EXPECT_EQ(a.CurrentStateName(), "Phase2");  // Calm still holds it
             a.SetBool("Calm", false);
             w.Step();
         },
         "Other"},
        {"any state goes first and does not re-enter itself",
         [](Animator& a, test::TestWorld& w) {
             a.SetTrigger("Go");
             a.SetTrigger("Die");
             // Both triggers have a matching transition here. The one from any state wins, so Go
             // is left unused, as Death has no way out.
             w.Step();
             EXPECT_EQ(a.CurrentStateName(), "Death");
             EXPECT_TRUE(a.GetBool("Go"));
             w.Advance(0.5f);
             a.SetTrigger("Die");
             // Death already lasts more than 0.5 s at this point. Entering it again would put its
             // time back near 0.
             w.Step();
             EXPECT_GT(a.StateTime(), 0.5f);  // not restarted
         },
         "Death"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own for each case, so parameters, states and logs don't carry over. The
        // controller registered above is found by name from here as well.
        test::TestWorld fresh;
        Object* o = fresh.Create("Enemy");
        Animator* a = o->AddComponent<Animator>();
        a->SetController("machine");
        EXPECT_EQ(a->CurrentStateName(), "Idle");
        c.run(*a, fresh);
        EXPECT_EQ(a->CurrentStateName(), c.expected);
    }
}

TEST_F(AnimatorTest, ExitTimeOfALoopingStateWaitsForTheNextPass) {
    test::ProvideController("spin", R"json({
      "parameters": [{"name": "Stop", "type": "trigger"}],
      "states": [{"name": "Spin", "length": 1, "loop": true}, {"name": "Done", "length": 1}],
      "transitions": [{"from": "Spin", "to": "Done", "exitTime": 0.5,
                       "conditions": [{"parameter": "Stop", "mode": "if"}]}]
    })json");
    // 0.125 is exact in binary, so the steps add up to 0.5, 1.375 and 1.5 without rounding.
    w.dt = 0.125f;
    Animator* a = Make("spin");
    w.Step(5);  // 0.625: past the first exit point
    a->SetTrigger("Stop");
    // Stop was set after the exit point at 0.5 had gone by, so it waits for the same point of the
    // second pass, at 1.5.
    w.Step(6);  // 1.375
    EXPECT_EQ(a->CurrentStateName(), "Spin");
    w.Step();  // passes 1.5
    EXPECT_EQ(a->CurrentStateName(), "Done");
    // The frame ends exactly on the exit point, which leaves no time to hand on to Done.
    EXPECT_FLOAT_EQ(a->StateTime(), 0.0f);
}

TEST_F(AnimatorTest, ALargeFrameCarriesTheRestIntoTheNextState) {
    test::ProvideController("machine", kMachine);
    w.dt = 1.f / 3.f;
    Animator* a = Make("machine");
    a->SetTrigger("Go");
    w.Step();  // Attack at 1/3
    EXPECT_EQ(a->CurrentStateName(), "Attack");
    w.Step();  // the attack ends at 0.5; 1/6 s is left for Idle
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    // Two frames make 2/3 s, and 2/3 - 1/2 = 1/6. The tolerance is there because 1/3 has no exact
    // float value.
    EXPECT_NEAR(a->StateTime(), 1.f / 6.f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownParameterWarnsOnceNamingItAndTheObject) {
    test::ProvideController("machine", kMachine);
    Animator* a = Make("machine");
    // Three SetBool calls and the SetTrigger below share the unknown name and give one warning
    // between them: it is kept per name, not per call or kind of setter.
    for (int i = 0; i < 3; ++i) a->SetBool("Nope", true);
    a->SetTrigger("Nope");
    a->SetFloat("Walk", 1.f);  // a bool, not a float
    w.Step();
    EXPECT_EQ(Warnings("'Nope'"), 1);
    // One warning for 'Nope' and one for 'Walk', both with the object's path.
    EXPECT_EQ(Warnings("Root/Enemy"), 2);
    EXPECT_EQ(Warnings("'Walk' is a bool, not a float"), 1);
    // A setter of the wrong type leaves the parameter as it was.
    EXPECT_FALSE(a->GetBool("Walk"));
    EXPECT_EQ(a->CurrentStateName(), "Idle");

    // An empty name makes an animator without a controller. Its parameters can't be looked up,
    // which is a warning of its own, again given once.
    Animator* bare = Make("", "Bare");
    bare->SetTrigger("Shoot");
    bare->SetTrigger("Shoot");
    w.Step();
    EXPECT_EQ(Warnings("'Root/Bare' has no controller: parameter 'Shoot'"), 1);
}

TEST_F(AnimatorTest, SetBoolDrivesATriggerToo) {
    // Guns differ: "Shoot" is a trigger on some controllers and a flag on others, and the
    // flag is cleared with SetBool on every gun.
    test::ProvideController("machine", kMachine);
    Animator* a = Make("machine");
    a->SetBool("Go", true);
    EXPECT_TRUE(a->GetBool("Go"));
    // Takes the trigger back before a frame could use it, so Idle never leaves for Attack.
    a->SetBool("Go", false);
    w.Step();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    // SetBool on a trigger counts as proper use, unlike SetFloat on a bool.
    EXPECT_EQ(Warnings("Go"), 0);
}

// Loop lists its events against time order on purpose: 0.15 comes before 0.05, yet they have to
// fire as Hit 1, Hit 2. Once has events at its very start and very end, and one at normalized 0.5,
// which is 0.25 s. "Missing" is a state and also an operation that no probe has, and "many" is a
// string handed to an integer operation.
const char* kEvents = R"json({
  "parameters": [{"name": "Go", "type": "trigger"}],
  "defaultState": "Loop",
  "states": [
    {"name": "Loop", "length": 0.25, "loop": true,
     "events": [{"time": 0.15, "call": "Hit", "arg": 2}, {"time": 0.05, "call": "Hit", "arg": 1}]},
    {"name": "Once", "length": 0.5,
     "events": [{"time": 0, "call": "Ping"},
                {"normalizedTime": 0.5, "call": "Say", "arg": "boom"},
                {"time": 0.5, "call": "Push", "arg": 1.5}]},
    {"name": "Jumpy", "length": 1, "loop": true,
     "events": [{"time": 0.1, "call": "Trigger", "arg": "Go"},
                {"time": 0.2, "call": "Jump", "arg": "Once"},
                {"time": 0.3, "call": "Hit", "arg": 9}]},
    {"name": "Filtered", "length": 1,
     "events": [{"time": 0.1, "call": "Hit", "arg": 7, "component": "AnimProbeOther"},
                {"time": 0.1, "call": "Hit", "arg": 8},
                {"time": 0.2, "call": "Missing"}]},
    {"name": "Missing", "length": 0.1, "loop": true,
     "events": [{"time": 0.05, "call": "Missing"}, {"time": 0.06, "call": "Hit", "arg": "many"}]}
  ],
  "transitions": [{"from": "Jumpy", "to": "Loop", "conditions": [{"parameter": "Go", "mode": "if"}]}]
})json";

// The parameter is the frame rate.
class AnimatorEventPasses : public AnimatorTest, public ::testing::WithParamInterface<int> {};

TEST_P(AnimatorEventPasses, FireOncePerLoopPassWhateverTheFrameTime) {
    test::ProvideController("events", kEvents);
    const int fps = GetParam();
    w.dt = 1.f / static_cast<float>(fps);
    Animator* a = Make("events");
    // The last events fall at 0.75 + 0.15 = 0.9 s and the next would come at 1.05 s, so a small
    // rounding error around 1 s can't change the count.
    w.Step(fps);  // one second: four passes of 0.25 s
    EXPECT_EQ(probe->Count("Hit 1"), 4);
    EXPECT_EQ(probe->Count("Hit 2"), 4);
    ASSERT_EQ(probe->calls.size(), 8u);
    for (size_t i = 0; i < probe->calls.size(); ++i)
        EXPECT_EQ(probe->calls[i], i % 2 == 0 ? "Hit 1" : "Hit 2") << "call " << i;
    // Normalized time goes on counting over the loops instead of wrapping to 0..1.
    EXPECT_NEAR(a->NormalizedTime(), 4.f, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(FrameRates, AnimatorEventPasses, ::testing::Values(60, 10, 3));

TEST_F(AnimatorTest, EventsOfAClipThatDoesNotLoopFireOnceWithTheirArguments) {
    test::ProvideController("events", kEvents);
    Animator* a = Make("events");
    a->Play("Once");
    // Far beyond the 0.5 s of the clip: the events at 0 and at the very end both fire, and holding
    // the end fires neither again.
    w.Advance(2.f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "Say boom", "Push 1.50"}));
    // Playing it again passes its start again.
    a->Play("Once");
    // The list was not cleared, so the second Ping adds to the first.
    w.Step();
    EXPECT_EQ(probe->Count("Ping"), 2);
}

TEST_F(AnimatorTest, AnEventThatJumpsEndsThePassAndTriggersAreSeenAtOnce) {
    test::ProvideController("events", kEvents);
    // One frame reaches past all three events of Jumpy, so their order within the frame decides
    // what happens.
    w.dt = 1.f / 3.f;
    Animator* a = Make("events");
    a->Play("Jumpy");
    w.Step();  // 0 .. 1/3: the trigger at 0.1, the jump at 0.2; 0.3 is never reached
    // The jump drops what is left of Jumpy, so Hit 9 is missing. Ping, at the start of Once, has
    // not fired in this frame either.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Trigger Go", "Jump Once"}));
    EXPECT_EQ(a->CurrentStateName(), "Once");
    EXPECT_TRUE(a->GetBool("Go"));  // Once has no use for it

    probe->calls.clear();
    // The same data under a second name: switching to it starts with fresh parameters, so the Go
    // left over from above is gone.
    test::ProvideController("events2", kEvents);
    a->SetController("events2");
    a->Play("Jumpy");
    w.dt = 1.f / 60.f;
    // Stops between the trigger at 0.1 s and the jump at 0.2 s. Go takes Jumpy to Loop first, so
    // the jump is never reached.
    w.Advance(0.15f);  // the event's trigger is taken in the same frame
    EXPECT_EQ(a->CurrentStateName(), "Loop");
    EXPECT_EQ(probe->Count("Jump Once"), 0);
}

TEST_F(AnimatorTest, EventsCallTheNamedComponentOnlyAndBadOnesWarnOnce) {
    test::ProvideController("events", kEvents);
    Animator* a = Make("events");
    // Both components have a Hit. The event that names AnimProbeOther goes to that one alone, and
    // the event without a filter goes to both.
    auto* other = a->GetObject()->AddComponent<test::AnimProbeOther>();
    a->Play("Filtered");
    w.Advance(0.5f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit 8"}));
    EXPECT_EQ(other->calls, (std::vector<std::string>{"Hit 7", "Hit 8"}));
    a->Play("Missing");
    w.Advance(1.f);
    // The state lasts 0.1 s and loops, so in 1 s its event comes round about ten times, with a
    // single warning.
    EXPECT_EQ(Warnings("'Missing' of state 'Missing' in controller 'events': no component of "
                       "'Root/Enemy' has 'Missing'"),
              1);
    // The same missing operation in another state is another event and gets its own warning.
    EXPECT_EQ(Warnings("'Missing' of state 'Filtered'"), 1);
    EXPECT_EQ(Warnings("'Hit' takes an integer, but it is given a string"), 1);
    // Ten passes in 1 s, the last event at 0.96 s. The string "many" reads as the integer 0, and
    // the type warning doesn't stop the call.
    EXPECT_EQ(probe->Count("Hit 0"), 10);  // still called, with the argument's integer reading
}

TEST_F(AnimatorTest, SceneDataCallsTheAnimatorByName) {
    test::ProvideController("machine", kMachine);
    Animator* a = Make("machine");
    Object* o = a->GetObject();
    // The probe has an operation "Trigger" but none called "SetTrigger", so the animator is the
    // one that answers.
    EXPECT_EQ(Registry::Call(o, "SetTrigger", Value("Go")), 1);
    w.Step();
    EXPECT_EQ(a->CurrentStateName(), "Attack");
    // Play and Rebind act inside the call: the state is checked without a step between. Rebind
    // goes back to the default state.
    Registry::Call(o, "Play", Value("Death"));
    EXPECT_EQ(a->CurrentStateName(), "Death");
    Registry::Call(o, "Rebind", Value());
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ControllerReplacedAtRunTime) {
    // No default state is named, so the first one listed, Idle, is the start. The next controller
    // names Rest although Fire is listed first.
    test::ProvideController("walker", R"json({
      "parameters": [{"name": "Walk", "type": "bool"}],
      "states": [{"name": "Idle", "length": 1, "loop": true},
                 {"name": "Walk", "length": 0.5, "loop": true,
                  "events": [{"time": 0.25, "call": "Ping"}]}],
      "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "if"}]}]
    })json");
    // Walk is a bool in the first controller and a float in this one, so a value or type kept from
    // before would show.
    test::ProvideController("shooter", R"json({
      "parameters": [{"name": "Shoot", "type": "trigger"}, {"name": "Walk", "type": "float", "default": 0.5}],
      "defaultState": "Rest",
      "states": [{"name": "Fire", "length": 1}, {"name": "Rest", "length": 1, "loop": true,
                  "events": [{"time": 0, "call": "Hit", "arg": 1}]}],
      "transitions": [{"from": "Rest", "to": "Fire", "conditions": [{"parameter": "Shoot", "mode": "if"}]}]
    })json");
    Animator* a = Make("walker");
    a->SetBool("Walk", true);
    w.Advance(1.f);
    // Walk is entered in the first frame and lasts 0.5 s, so its event falls at about 0.25 and
    // 0.75 s.
    EXPECT_EQ(probe->Count("Ping"), 2);

    a->SetController("shooter");
    EXPECT_EQ(a->ControllerName(), "shooter");
    EXPECT_EQ(a->CurrentStateName(), "Rest");
    EXPECT_FLOAT_EQ(a->GetFloat("Walk"), 0.5f);  // the new controller's defaults
    a->SetBool("Walk", true);                    // a float now
    w.Advance(1.f);
    EXPECT_EQ(probe->Count("Ping"), 2);
    EXPECT_EQ(probe->Count("Hit 1"), 2);  // at 0 and at 1
    a->SetTrigger("Shoot");
    w.Step();
    EXPECT_EQ(a->CurrentStateName(), "Fire");

    // A name that can't be found is logged as an error, and the animator stays with the controller
    // and state it has.
    a->SetController("no/such/controller");
    EXPECT_TRUE(w.Logged(
        "error: Animator of 'Root/Enemy': no animator controller named 'no/such/controller'"));
    EXPECT_EQ(a->ControllerName(), "shooter");
    EXPECT_EQ(a->CurrentStateName(), "Fire");
}

TEST_F(AnimatorTest, TracksKeyTheObjectAndItsChildrenAndBlend) {
    // An empty path is the animator's own object and "Arm" its child. Keys come in two forms, a
    // [time, value] pair and an object with both. Ghost has no object to move and should cost one
    // warning without stopping the other tracks.
    test::ProvideController("legs", R"json({
      "parameters": [{"name": "Walk", "type": "bool"}],
      "states": [
        {"name": "Idle", "length": 1, "loop": true},
        {"name": "Walk", "length": 1, "loop": true, "tracks": [
          {"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]},
          {"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], {"time": 1, "value": [90, 0, 0]}]},
          {"path": "Ghost", "property": "scale", "keys": [[0, [1, 1, 1]]]}]}
      ],
      "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "if"}]},
        {"from": "Walk", "to": "Idle", "duration": 0.5,
         "conditions": [{"parameter": "Walk", "mode": "ifNot"}]}]
    })json");
    w.dt = 0.125f;
    Object* body = w.Create("Body");
    // Walk keys x to 0, so finding 5 again at the end shows that the rest pose was restored and
    // not just y cleared.
    body->transform().SetLocalPosition({5, 0, 0});
    Object* arm = w.Create("Arm", body);
    Animator* a = body->AddComponent<Animator>();
    a->SetController("legs");
    a->SetBool("Walk", true);
    // Four steps make 0.5 s, half of the clip: y is half of 2 and the arm's angle half of 90.
    w.Step(4);
    EXPECT_NEAR(body->transform().LocalPosition().y, 1.f, 1e-5f);
    EXPECT_NEAR(arm->transform().LocalEulerAngles().x, 45.f, 1e-3f);
    EXPECT_EQ(Warnings("animates 'Ghost', which is not there"), 1);

    // Back to Idle over 0.5 s: Idle has no keys, so it holds the rest pose (y 0).
    a->SetBool("Walk", false);
    w.Step(2);  // half way: Walk has gone on to 0.75 (y 1.5), blended half with 0
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_NEAR(body->transform().LocalPosition().y, 0.75f, 1e-4f);
    // Four steps of 0.125 s complete the 0.5 s blend.
    w.Step(2);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_NEAR(body->transform().LocalPosition().y, 0.f, 1e-5f);
    EXPECT_NEAR(body->transform().LocalPosition().x, 5.f, 1e-5f);
    EXPECT_NEAR(arm->transform().LocalEulerAngles().x, 0.f, 1e-3f);

    // Holding a pose writes nothing: the transforms (and all that follows them) are left be.
    const uint32_t bodyVersion = body->transform().Version();
    const uint32_t armVersion = arm->transform().Version();
    // Idle is still running and looping here, yet neither version number may move.
    w.Step(3);
    EXPECT_EQ(body->transform().Version(), bodyVersion);
    EXPECT_EQ(arm->transform().Version(), armVersion);
}

// An animator keeps the objects it keys and looks for them again only once a keyed object has
// gone: a destroyed child is let go (its memory may already hold another object), and a new one
// of the same name is keyed from then on.
TEST_F(AnimatorTest, AKeyedChildThatGoesIsLetGoAndOneThatComesIsKeyed) {
    test::ProvideController("arm", R"json({
      "states": [{"name": "Swing", "length": 1, "loop": true, "tracks": [
        {"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 4, 0]]]}]}]
    })json");
    w.dt = 0.125f;
    Object* body = w.Create("Body");
    Object* arm = w.Create("Arm", body);
    body->AddComponent<Animator>()->SetController("arm");
    // 0.25 s of a one-second swing from 0 to 4 gives y 1.
    w.Step(2);
    EXPECT_NEAR(arm->transform().LocalPosition().y, 1.f, 1e-5f);

    Destroy(arm);
    // Lets the removal take effect and the animator run once without its child, which is where the
    // warning comes from.
    w.Step(1);
    // Made where nothing looks for it, very likely in the destroyed arm's memory.
    Object* stranger = w.Create("Stranger");
    w.Step(2);
    // Still at the origin: a pointer kept to the old arm could have written the swing into this
    // object.
    EXPECT_EQ(stranger->transform().LocalPosition(), vec3(0));
    EXPECT_EQ(Warnings("animates 'Arm', which is not there"), 1);

    Object* newArm = w.Create("Arm", body);
    // One frame is enough to pick up the new arm. The clip has run on meanwhile to 0.75 s, so it
    // goes straight to a raised position.
    w.Step(1);
    EXPECT_GT(newArm->transform().LocalPosition().y, 0.f);
    EXPECT_EQ(stranger->transform().LocalPosition(), vec3(0));
}

TEST_F(AnimatorTest, DisabledFrozenAndTimeScaleZeroStandStill) {
    test::ProvideController("events", kEvents);
    Animator* a = Make("events");
    Animator* menu = Make("events", "Menu");
    // The second Make has just pointed `probe` at the menu's object, so that one is kept here and
    // the first is fetched back below.
    AnimProbe* menuProbe = probe;
    menu->updateMode = AnimatorUpdateMode::UnscaledTime;
    probe = a->GetComponent<AnimProbe>();

    w.Advance(0.1f);
    const float t = a->StateTime();
    // A disabled animator keeps its state and time. Enabled again it goes on from 0.1 s, so the
    // next 0.1 s passes Hit 2 at 0.15 instead of starting over with Hit 1.
    a->SetEnabled(false);
    w.Advance(1.f);
    EXPECT_FLOAT_EQ(a->StateTime(), t);
    EXPECT_EQ(probe->calls.size(), 1u);  // Hit 1 at 0.05 only
    a->SetEnabled(true);
    w.Advance(0.1f);
    EXPECT_EQ(probe->calls.size(), 2u);

    // The time scale is shared by all animators; the menu's is set to unscaled time and has to run
    // on.
    Time::SetTimeScale(0.f);
    const size_t before = menuProbe->calls.size();
    a->Play("Jumpy");
    w.Advance(1.f);
    EXPECT_EQ(a->CurrentStateName(), "Jumpy");
    // Play still switches the state at scale 0, but no time passes in it, so the trigger event at
    // 0.1 s doesn't fire.
    EXPECT_FLOAT_EQ(a->StateTime(), 0.f);
    EXPECT_GT(menuProbe->calls.size(), before + 6);  // unscaled: eight passes of events
    // The time scale is global, so it is put back. The 0.15 s that follow pass Jumpy's trigger at
    // 0.1, which leads to Loop.
    Time::SetTimeScale(1.f);
    w.Advance(0.15f);
    EXPECT_EQ(a->CurrentStateName(), "Loop");
}

TEST_F(AnimatorTest, SystemCountsComponentsAsTheyComeAndGo) {
    test::ProvideController("machine", kMachine);
    Animator* a = Make("machine");
    Make("machine", "Second");
    auto* sys = w.world.FindSystem<AnimatorSystem>();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->AnimatorCount(), 2u);
    a->GetObject()->SetActive(false);
    // The count drops as soon as the object is switched off, without a step.
    EXPECT_EQ(sys->AnimatorCount(), 1u);
    Destroy(a->GetObject());
    w.Step();
    // The destroyed animator had left the count when it was switched off and must not be taken off
    // a second time.
    EXPECT_EQ(sys->AnimatorCount(), 1u);
}

}  // namespace
