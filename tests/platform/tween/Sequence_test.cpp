// Sequences: a timeline of tweens and calls, looped, yoyoed, killed by target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

// Stands in for a game component with a colour to animate. The unnamed namespace keeps it apart
// from the type of the same name in the other tween tests.
struct Tinted : Component {
    Color color = Color::White();
};

// The lambdas keep the raw component pointer, so the component is passed as the target as well:
// that ties the tween's life to it. Linear easing makes the expected values plain fractions of the
// time.
Tween ColourTo(Tinted* t, Color c, float seconds) {
    return Tweens::To<Color>(
               t, [t] { return t->color; }, [t](Color v) { t->color = v; }, c, seconds)
        .SetEase(Ease::Linear);
}

// Members are initialised in the order they are declared, so the world must come before the box
// and the box before the reference to its transform.
struct Fixture {
    test::TestWorld w;
    Object* box = w.Create("Box");
    Transform& t = box->transform();
    std::vector<std::string> calls;
    // Builds a callback that records its name and the frame it ran in, such as "call@90", so one
    // comparison checks order, timing and the number of calls. It captures this, so the fixture
    // must stay where it is while a tween can still call it.
    std::function<void()> Mark(std::string what) {
        return [this, what] { calls.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    }
};

// Join starts a tween along with the one appended before it, while Insert places one at an
// absolute time and leaves the later entries where they are.
TEST(Sequence, AppendJoinIntervalCallbackAndInsertPlayInTimelineOrder) {
    Fixture f;
    std::vector<float> values;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Move(f.t, {10, 0, 0}, 1.f).SetEase(Ease::Linear))    // 0 .. 1
        .Join(Tweens::Scale(f.t, 2.f, 1.f).SetEase(Ease::Linear))         // 0 .. 1
        .AppendInterval(0.5f)                                             // 1 .. 1.5
        .AppendCallback(f.Mark("call"))                                   // 1.5
        .Append(Tweens::Move(f.t, {0, 0, 0}, 1.f).SetEase(Ease::Linear))  // 1.5 .. 2.5
        .Insert(0.25f, Tweens::Value(nullptr, 0.f, 1.f, 0.5f, [&](float v) {
                           values.push_back(v);
                       }).SetEase(Ease::Linear));
    s.OnComplete(f.Mark("done"));
    EXPECT_NEAR(s.Duration(), 2.5f, 1e-6f);
    // The test world advances 60 frames per second, so 30 steps are 0.5 s.
    f.w.Step(30);
    EXPECT_NEAR(f.t.Position().x, 5.f, 1e-3f);
    EXPECT_NEAR(f.t.LocalScale().x, 1.5f, 1e-3f);
    ASSERT_FALSE(values.empty());
    // Inserted at 0.25 s and 0.5 s long, so at 0.5 s it is (0.5 - 0.25) / 0.5 = half way.
    EXPECT_NEAR(values.back(), 0.5f, 1e-3f);
    f.w.Step(45);  // 1.25 s: in the interval
    EXPECT_EQ(f.t.Position(), vec3(10, 0, 0));
    EXPECT_EQ(values.back(), 1.f);
    EXPECT_TRUE(f.calls.empty());
    f.w.Step(45);  // 2 s: the second move started from where the first one ended
    EXPECT_NEAR(f.t.Position().x, 5.f, 1e-3f);
    // The callback sits at 1.5 s, which is frame 90, although the check comes at frame 120.
    EXPECT_EQ(f.calls, std::vector<std::string>{"call@90"});
    EXPECT_NEAR(s.Duration(), 2.5f, 1e-6f);
    f.w.Step(30);
    EXPECT_EQ(f.t.Position(), vec3(0));
    EXPECT_EQ(f.calls, (std::vector<std::string>{"call@90", "done@150"}));
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, ALoopedColourFlashReturnsToWhiteEveryRun) {
    // Six runs of (to the hit colour over 0.2 s, back to white over 0.3 s): 3 s of flashing.
    Fixture f;
    auto* tint = f.box->AddComponent<Tinted>();
    const Color hit(1, 0, 0, 1);  // only green and blue move
    int runs = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(ColourTo(tint, hit, 0.2f)).Append(ColourTo(tint, Color::White(), 0.3f));
    s.SetLoops(6).OnStepComplete([&] { ++runs; });
    for (int run = 0; run < 6; ++run) {
        // 12 frames are the 0.2 s to the hit colour. The next 9 are 0.15 s, half of the 0.3 s way
        // back, and the last 9 finish the run at frame 30.
        f.w.Step(12);
        EXPECT_NEAR(tint->color.g, 0.f, 1e-4f) << "run " << run;  // at the hit colour
        f.w.Step(9);  // 0.35 s into the run: half way back
        EXPECT_NEAR(tint->color.g, 0.5f, 1e-3f) << "run " << run;
        f.w.Step(9);
        EXPECT_NEAR(tint->color.g, 1.f, 1e-3f) << "run " << run;
    }
    EXPECT_EQ(tint->color, Color::White());
    // The step callback counts the last run too, not just the restarts between runs.
    EXPECT_EQ(runs, 6);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, YoyoPlaysBackwardsAndRunsEachCallOncePerPass) {
    Fixture f;
    Sequence s = Tweens::NewSequence();
    s.InsertCallback(0.f, f.Mark("start"))
        .Append(Tweens::Move(f.t, {10, 0, 0}, 1.f).SetEase(Ease::Linear))
        .AppendCallback(f.Mark("end"));
    s.SetLoops(2, LoopType::Yoyo);
    // 90 frames are 1.5 s: one full pass forward and half of the pass back, so x is 10 - 5 = 5.
    f.w.Step(90);
    EXPECT_NEAR(f.t.Position().x, 5.f, 1e-3f);
    f.w.Step(30);
    EXPECT_EQ(f.t.Position(), vec3(0));
    // The call at the far end lies on the turning point of both passes but is recorded once there.
    // The one at time 0 runs again when the backward pass reaches it.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"start@1", "end@60", "start@120"}));
    EXPECT_FALSE(s.IsActive());
}

// Both ways of killing are tried half way through the first move. The count of 1 shows that the
// sequence is counted as one tween, without its parts.
TEST(Sequence, KillingItsTargetReachesTheSequenceNotItsParts) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completed" : "killed");
        Fixture f;
        Tween part = Tweens::Move(f.t, {10, 0, 0}, 1.f).SetEase(Ease::Linear);
        Sequence s = Tweens::NewSequence();
        s.Append(part).AppendCallback(f.Mark("call")).Append(Tweens::Move(f.t, {10, 5, 0}, 1.f));
        s.OnComplete(f.Mark("done"));
        f.w.Step(30);
        // A tween inside a sequence is the sequence's to stop.
        part.Kill();
        EXPECT_TRUE(part.IsActive());
        EXPECT_TRUE(f.w.Logged("inside a sequence"));
        // The sequence took its first tween's target.
        EXPECT_EQ(Tweens::Kill(f.box, complete), 1);
        EXPECT_FALSE(s.IsActive());
        EXPECT_FALSE(part.IsActive());
        if (complete) {
            EXPECT_EQ(f.t.Position(), vec3(10, 5, 0));
            // Both calls carry frame 30, so completing runs the skipped callback and the
            // completion inside Kill, in timeline order, without waiting for another step.
            EXPECT_EQ(f.calls, (std::vector<std::string>{"call@30", "done@30"}));
        } else {
            EXPECT_NEAR(f.t.Position().x, 5.f, 1e-3f);
            EXPECT_TRUE(f.calls.empty());
        }
        // Long enough to pass the end of the first move at frame 60, where a sequence still alive
        // would have run its callback.
        f.w.Step(90);
        EXPECT_EQ(f.calls.size(), complete ? 2u : 0u);
    }
}

TEST(Sequence, ADestroyedTargetEndsItBeforeItsLaterCalls) {
    Fixture f;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Move(f.t, {10, 0, 0}, 1.f)).AppendCallback(f.Mark("call"));
    s.OnComplete(f.Mark("done"));
    f.w.Step(30);
    // The move is half done here and its callback would be due at frame 60, so the 60 steps that
    // follow would show it if the sequence went on.
    Destroy(f.box);
    f.w.Step(60);
    EXPECT_TRUE(f.calls.empty());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// Each refused call must leave the sequence's length as it was, so the durations are checked along
// with the warnings.
TEST(Sequence, OnlyFreshTweensJoinAndOnlyBeforeItPlays) {
    Fixture f;
    Sequence a = Tweens::NewSequence(), b = Tweens::NewSequence();
    Tween move = Tweens::Move(f.t, {1, 0, 0}, 1.f);
    a.Append(move);
    b.Append(move);  // already in a
    EXPECT_TRUE(f.w.Logged("in no other sequence"));
    EXPECT_NEAR(b.Duration(), 0.f, 1e-6f);
    Tween running = Tweens::Move(f.t, {0, 1, 0}, 1.f);
    // This one step sets both a and the loose tween playing, which makes the next two appends
    // invalid for different reasons: the sequence has started, or the tween has.
    f.w.Step();
    a.Append(Tweens::Move(f.t, {0, 0, 1}, 1.f));  // a plays already
    b.Append(running);                            // running already
    EXPECT_TRUE(f.w.Logged("once it plays"));
    EXPECT_NEAR(a.Duration(), 1.f, 1e-6f);
    EXPECT_NEAR(b.Duration(), 0.f, 1e-6f);
}

TEST(Sequence, NestedSequencesAndAPrependedWait) {
    Fixture f;
    Sequence inner = Tweens::NewSequence();
    inner.Append(Tweens::Move(f.t, {5, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Move(f.t, {10, 0, 0}, 0.5f).SetEase(Ease::Linear));
    Sequence outer = Tweens::NewSequence();
    // The wait is added last but moves everything already in the sequence by 0.5 s: the inner
    // sequence now covers 0.5 to 1.5 s and the callback lands on frame 90.
    outer.Append(inner).AppendCallback(f.Mark("inner done")).PrependInterval(0.5f);
    f.w.Step(30);
    EXPECT_NEAR(f.t.Position().x, 0.f, 1e-4f);
    f.w.Step(45);  // 0.75 s into the inner sequence
    // 0.75 s into the inner sequence is half way through its second move, from 5 to 10, hence 7.5.
    EXPECT_NEAR(f.t.Position().x, 7.5f, 1e-3f);
    f.w.Step(15);
    EXPECT_EQ(f.t.Position(), vec3(10, 0, 0));
    EXPECT_EQ(f.calls, std::vector<std::string>{"inner done@90"});
    EXPECT_FALSE(outer.IsActive());
}

}  // namespace
