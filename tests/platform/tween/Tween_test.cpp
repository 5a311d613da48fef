// Tweens as game code uses them: on transforms, on any value through a getter and a setter,
// stopped by handle or by target, on game or real time, and waited for by routines.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

// A component with one plain value, for tweens that go through a getter and a setter, and for
// targets that are a component rather than an object.
struct Tinted : Component {
    Color color = Color::White();
};

// Angle in degrees between a rotation and Euler angles.
float Off(const quat& q, const vec3& euler) {
    // Comparing by angle avoids false failures, because different Euler angles, and a quaternion
    // and its negative, can describe the same rotation.
    return math::Angle(q, math::Euler(euler));
}

// Counts how often each callback of a tween runs. The lambdas capture this, so the counters must
// not move or go away while a watched tween can still run. Watch hands the tween back, so it can
// wrap the expression that makes it.
struct Counters {
    int starts = 0, updates = 0, steps = 0, completes = 0;
    Tween Watch(Tween t) {
        return t.OnStart([this] { ++starts; })
            .OnUpdate([this] { ++updates; })
            .OnStepComplete([this] { ++steps; })
            .OnComplete([this] { ++completes; });
    }
};

// The declaration order matters: the box is made in the world, and the reference is taken from the
// box.
struct Fixture {
    test::TestWorld w;
    Object* box = w.Create("Box");
    Transform& t = box->transform();
};

TEST(Tween, MoveFollowsItsEaseAndEndsExactlyOnTime) {
    Fixture f;
    Counters c;
    Tween tw = c.Watch(Tweens::Move(f.t, {10, 0, 0}, 1.f));  // default ease: OutQuad
    f.w.Step(30);
    // The world steps 60 frames per second, so this is progress 0.5, and OutQuad gives 1 - 0.5 *
    // 0.5 = 0.75 of the 10 units.
    EXPECT_NEAR(f.t.Position().x, 7.5f, 1e-3f);
    f.w.Step(29);
    EXPECT_TRUE(tw.IsActive());
    // At frame 59 the value is 1 - (1/60)^2, about 0.9997, so x is near 9.997: close to the end
    // but not there.
    EXPECT_LT(f.t.Position().x, 10.f);
    f.w.Step();
    EXPECT_EQ(f.t.Position(), vec3(10, 0, 0));
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(c.starts, 1);
    // One update for each of the 60 frames, the first and the last included.
    EXPECT_EQ(c.updates, 60);
    EXPECT_EQ(c.steps, 1);
    EXPECT_EQ(c.completes, 1);
    // A finished tween must neither update again nor stay in the list of active ones.
    f.w.Step(10);
    EXPECT_EQ(c.updates, 60);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(Tween, StartsTheFrameAfterItIsMadeAndReadsItsStartAfterTheDelay) {
    Fixture f;
    // The delay of 0.5 s takes 30 frames. Elapsed leaves it out and stays at 0 until the delay is
    // over.
    Tween tw = Tweens::Move(f.t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    f.w.Step(15);
    EXPECT_EQ(f.t.Position(), vec3(0));
    EXPECT_FLOAT_EQ(tw.Elapsed(), 0.f);
    f.t.SetPosition({2, 0, 0});  // moved while the tween waits: it starts from here
    // This makes 60 frames: 30 of delay and 30 of movement. Half way from 2 to 10 is 6. Had the
    // start been read when the tween was made, x would be 5.
    f.w.Step(15 + 30);
    EXPECT_NEAR(f.t.Position().x, 6.f, 1e-3f);
    EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-4f);
}

// The same steps drive both clocks. At scale 0 the real-time tween covers half its way in 30
// frames. At scale 0.5 the next 30 frames add 0.5 s of real time but only 0.25 s of game time, so
// one ends at 10 and the other stands at 2.5.
TEST(Tween, GameTimeStandsStillAtTimeScaleZeroRealTimeRunsOn) {
    for (bool realtime : {false, true}) {
        SCOPED_TRACE(realtime ? "real time" : "game time");
        Fixture f;
        Time::SetTimeScale(0.f);
        Tween tw = Tweens::Move(f.t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).SetRealtime(realtime);
        f.w.Step(30);
        EXPECT_NEAR(f.t.Position().x, realtime ? 5.f : 0.f, 1e-3f);
        Time::SetTimeScale(0.5f);
        f.w.Step(30);
        EXPECT_NEAR(f.t.Position().x, realtime ? 10.f : 2.5f, 1e-3f);
        EXPECT_EQ(tw.IsActive(), !realtime);
    }
}

TEST(Tween, LoopsRestartOrGoBackAndForth) {
    // Each row gives the loop settings, the frames to run, and then the expected position, whether
    // the tween is still active and how many passes have ended.
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float x;
        bool active;
        int steps;
    };
    // A count of -1 loops without end. After 195 frames, or 3.25 s, an endless yoyo has finished
    // three passes and is a quarter into the fourth, which runs backwards: 10 - 2.5 = 7.5. The
    // same quarter of a restarting loop, at 255 frames, gives 2.5. A yoyo with a single loop has
    // no way back and ends at 10.
    const Case cases[] = {
        {3, LoopType::Restart, 90, 5.f, true, 1}, {3, LoopType::Restart, 180, 10.f, false, 3},
        {2, LoopType::Yoyo, 75, 7.5f, true, 1},   {2, LoopType::Yoyo, 120, 0.f, false, 2},
        {-1, LoopType::Yoyo, 195, 7.5f, true, 3}, {-1, LoopType::Restart, 255, 2.5f, true, 4},
        {1, LoopType::Yoyo, 60, 10.f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.loops << (c.type == LoopType::Yoyo ? " yoyo " : " restart ") << c.frames
                     << " frames");
        Fixture f;
        Counters n;
        Tween tw = n.Watch(
            Tweens::Move(f.t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type));
        f.w.Step(c.frames);
        EXPECT_NEAR(f.t.Position().x, c.x, 1e-3f);
        EXPECT_EQ(tw.IsActive(), c.active);
        EXPECT_EQ(n.steps, c.steps);
        // Completion belongs to the whole tween, so it runs once after the last pass, and an
        // endless loop does not reach it.
        EXPECT_EQ(n.completes, c.active ? 0 : 1);
    }
}

TEST(Tween, SpeedBasedTweensTakeTheirDistanceOverTheirSpeed) {
    Fixture f;
    // Once speed-based, the last argument is units per second instead of seconds: 10 units at 5
    // per second take 2 s. The turn below does 90 degrees at 45 per second, also 2 s.
    Tween move = Tweens::Move(f.t, {10, 0, 0}, 5.f).SetSpeedBased().SetEase(Ease::Linear);
    Tween turn = Tweens::Rotate(f.t, vec3(0, 90, 0), 45.f).SetSpeedBased().SetEase(Ease::Linear);
    f.w.Step(60);
    EXPECT_NEAR(f.t.Position().x, 5.f, 1e-3f);
    // Duration reports the time worked out from the distance, not the 5 that was passed in.
    EXPECT_NEAR(move.Duration(), 2.f, 1e-5f);
    EXPECT_LT(Off(f.t.Rotation(), {0, 45, 0}), 0.05f);
    f.w.Step(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(turn.IsActive());
    EXPECT_EQ(f.t.Position(), vec3(10, 0, 0));

    // No speed: the target jumps to its end, with a warning.
    Tween stuck = Tweens::Move(f.t, {0, 0, 0}, 0.f).SetSpeedBased();
    f.w.Step();
    EXPECT_FALSE(stuck.IsActive());
    EXPECT_EQ(f.t.Position(), vec3(0));
    EXPECT_TRUE(f.w.Logged("speed-based"));
}

TEST(Tween, RotateTakesTheShortestWayUnlessAskedToSpin) {
    Fixture f;
    // From 350 to 10 the short way is 20 degrees through 0 and the long way 340 degrees through
    // 180, so the half-way angle tells which was taken.
    f.t.SetEulerAngles({0, 350, 0});
    Tweens::Rotate(f.t, vec3(0, 10, 0), 1.f).SetEase(Ease::Linear);
    f.w.Step(30);
    EXPECT_LT(Off(f.t.Rotation(), {0, 0, 0}), 0.05f);  // through 0, not through 180
    f.w.Step(30);
    EXPECT_LT(Off(f.t.Rotation(), {0, 10, 0}), 0.01f);

    // The box is at 10 degrees, so 730 is 720 degrees further on. After a quarter of the time it
    // has turned 180 and stands at 190. The end looks the same as the start, since 730 - 720 = 10,
    // so only the check on the way proves the spin.
    Tweens::Rotate(f.t, vec3(0, 730, 0), 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    f.w.Step(15);
    EXPECT_LT(Off(f.t.Rotation(), {0, 190, 0}), 0.05f);  // a quarter of two full turns
    f.w.Step(45);
    EXPECT_LT(Off(f.t.Rotation(), {0, 10, 0}), 0.01f);

    // Local rotation under a turned parent, and a rotation given as a quaternion.
    Object* child = f.w.Create("Child", f.box);
    // The parent still has a yaw of 10 degrees, so world and local rotation differ, and a mix-up
    // of the two would show in the check below.
    Tweens::LocalRotate(child->transform(), math::Euler(0, 0, 90), 0.5f);
    f.w.Step(30);
    EXPECT_LT(Off(child->transform().LocalRotation(), {0, 0, 90}), 0.01f);
}

TEST(Tween, LookAtTurnsToAPointAndUprightIgnoresTheHeight) {
    // A point to look at, the upright flag, and the rotation expected at the end.
    struct Case {
        vec3 point;
        bool upright;
        vec3 euler;
    };
    // The box is at the origin. Towards (10, 10, 0) the flat direction is +x, a yaw of 90, and the
    // equal height adds a pitch of 45 degrees unless upright drops it. The last two rows leave no
    // direction to turn to, so the starting yaw of 30 must survive.
    const Case cases[] = {
        {{10, 10, 0}, true, {0, 90, 0}},
        {{10, 10, 0}, false, {-45, 90, 0}},  // a negative pitch looks up
        {{0, 0, 0}, false, {0, 30, 0}},      // at its own position: no turn
        {{0, 5, 0}, true, {0, 30, 0}},       // straight above, upright: no direction either
    };
    for (const Case& c : cases) {
        Fixture f;
        // A start other than 0 lets the rows without a turn be told apart from a reset to no
        // rotation.
        f.t.SetEulerAngles({0, 30, 0});
        Tweens::LookAt(f.t, c.point, 0.5f, c.upright);
        f.w.Step(30);
        EXPECT_LT(Off(f.t.Rotation(), c.euler), 0.05f)
            << c.point.x << "," << c.point.y << " upright " << c.upright;
    }
}

TEST(Tween, JumpHopsByItsPowerOverTheStraightLine) {
    struct Case {
        float power;
        int jumps;
        Ease ease;
        int frames;
        vec3 at;
    };
    // Each hop is a parabola over the straight line. With power 2 and one jump, a quarter of the
    // way gives 4 * 2 * 0.25 * 0.75 = 1.5. With two jumps the same moment is the top of the first
    // hop, so the height is 2, and half way it is back on the line. With power 0 just the eased
    // move is left: OutQuad puts x at 7.5.
    const Case cases[] = {
        {2.f, 1, Ease::Linear, 30, {5, 2, 0}},     {2.f, 1, Ease::Linear, 15, {2.5f, 1.5f, 0}},
        {2.f, 2, Ease::Linear, 15, {2.5f, 2, 0}},  {2.f, 2, Ease::Linear, 30, {5, 0, 0}},
        {0.f, 1, Ease::OutQuad, 30, {7.5f, 0, 0}}, {2.f, 3, Ease::Linear, 60, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        Fixture f;
        Tweens::Jump(f.t, {10, 0, 0}, c.power, c.jumps, 1.f).SetEase(c.ease);
        f.w.Step(c.frames);
        const vec3 p = f.t.Position();
        EXPECT_LT(glm::length(p - c.at), 1e-3f)
            << "power " << c.power << " x" << c.jumps << " after " << c.frames << ": " << p.x << ","
            << p.y;
    }
}

TEST(Tween, ScaleAndRelativeMoves) {
    Fixture f;
    f.t.SetPosition({1, 2, 3});
    Tweens::Scale(f.t, 1.3f, 0.1f);
    // Relative takes the vector as an offset from the start: (1, 2, 3) plus (0, 0, 4) ends at (1,
    // 2, 7). It runs beside the scale tween on the same transform, and neither may disturb the
    // other.
    Tweens::LocalMove(f.t, {0, 0, 4}, 0.1f).SetRelative();
    f.w.Step(6);
    EXPECT_LT(glm::length(f.t.LocalScale() - vec3(1.3f)), 1e-5f);
    EXPECT_LT(glm::length(f.t.Position() - vec3(1, 2, 7)), 1e-5f);
}

TEST(Tween, ToDrivesAnyValueThroughAGetterAndASetter) {
    Fixture f;
    auto* tint = f.box->AddComponent<Tinted>();
    // White to red changes green and blue only, so green shows the progress while red has to stay
    // at 1.
    Tweens::To<Color>(
        tint, [tint] { return tint->color; }, [tint](Color c) { tint->color = c; },
        Color(1, 0, 0, 1), 1.f)
        .SetEase(Ease::Linear);
    f.w.Step(30);
    EXPECT_NEAR(tint->color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(tint->color.r, 1.f, 1e-6f);
    f.w.Step(30);
    EXPECT_EQ(tint->color, Color(1, 0, 0, 1));

    // Alpha only: whatever sets the colour meanwhile is kept.
    Tweens::ToAlpha(
        tint, [tint] { return tint->color; }, [tint](Color c) { tint->color = c; }, 0.f, 0.5f)
        .SetEase(Ease::Linear);
    f.w.Step(15);
    // Changed half way through the alpha tween. The blue of 0.75 survives only if each update
    // reads the current colour and replaces nothing but its alpha; writing back a colour stored at
    // the start would undo it.
    tint->color.b = 0.75f;
    f.w.Step(15);
    EXPECT_EQ(tint->color, Color(1, 0, 0.75f, 0));

    std::vector<float> seen;
    Tweens::Value(tint, 0.f, 100.f, 0.5f, [&](float v) {
        seen.push_back(v);
    }).SetEase(Ease::Linear);
    f.w.Step(30);
    // 0.5 s are 30 frames with one setter call each. Index 14 is the 15th call, at 0.25 s, so half
    // of 100. The last value must be exactly 100, not merely near it.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen[14], 50.f, 1e-2f);
    EXPECT_EQ(seen.back(), 100.f);
}

TEST(Tween, KillStopsItWhereItIsAndLeavesAnInertHandle) {
    // Plain killing leaves the value where it is and skips the completion callback. Killing with
    // completion jumps to the end value and runs it.
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completed" : "killed");
        Fixture f;
        Counters c;
        Tween tw = c.Watch(Tweens::Move(f.t, {10, 0, 0}, 1.f).SetEase(Ease::Linear));
        f.w.Step(30);
        tw.Kill(complete);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_NEAR(f.t.Position().x, complete ? 10.f : 5.f, 1e-3f);
        EXPECT_EQ(c.completes, complete ? 1 : 0);
        // Every call on the old handle does nothing now.
        tw.SetLoops(-1).SetDelay(1.f).OnComplete([&] { c.completes += 100; });
        tw.Play();
        tw.Complete();
        tw.Kill(true);
        // Longer than the 30 frames the tween had left, so a handle that had brought it back to
        // life would show in the position or in the count.
        f.w.Step(60);
        EXPECT_NEAR(f.t.Position().x, complete ? 10.f : 5.f, 1e-3f);
        EXPECT_EQ(c.completes, complete ? 1 : 0);
        // A dead handle reports a duration of 0 rather than the old length.
        EXPECT_FLOAT_EQ(tw.Duration(), 0.f);
    }
}

TEST(Tween, KillByTargetReachesTheChosenKindsOnly) {
    // Expected state right after the kill and again 60 frames later, so a row also shows that the
    // tweens left alone went on to their end.
    struct Case {
        bool complete;
        TweenProperty props;
        int killed;
        float xNow, yawNow;      // right after the kill, half way
        float xLater, yawLater;  // a second later
    };
    // All counts three tweens on the box: the move, the turn and the colour. Position and Rotation
    // together count two, so the colour tween is of neither kind. In the fourth row the move jumps
    // to 10 at once while the turn stays at 45 and reaches 90 later.
    const Case cases[] = {
        {false, TweenProperty::All, 3, 5, 45, 5, 45},
        {true, TweenProperty::All, 3, 10, 90, 10, 90},
        {false, TweenProperty::Rotation, 1, 5, 45, 10, 45},
        {true, TweenProperty::Position, 1, 10, 45, 10, 90},
        {false, TweenProperty::Position | TweenProperty::Rotation, 2, 5, 45, 5, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "complete " << c.complete << " kinds " << static_cast<int>(c.props));
        Fixture f;
        auto* tint = f.box->AddComponent<Tinted>();
        Object* other = f.w.Create("Other");
        int completes = 0;
        auto done = [&] { ++completes; };
        Tweens::Move(f.t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete(done);
        Tweens::Rotate(f.t, vec3(0, 90, 0), 1.f).SetEase(Ease::Linear).OnComplete(done);
        // Its target is the component, not the box, yet killing by the box reaches it under All.
        Tweens::To<Color>(
            tint, [tint] { return tint->color; }, [tint](Color v) { tint->color = v; },
            Color::Black(), 1.f)
            .OnComplete(done);
        Tweens::Move(other->transform(), {0, 0, 10}, 1.f).SetEase(Ease::Linear);
        f.w.Step(30);
        EXPECT_EQ(Tweens::Kill(f.box, c.complete, c.props), c.killed);
        EXPECT_NEAR(f.t.Position().x, c.xNow, 1e-3f);
        EXPECT_LT(Off(f.t.Rotation(), {0, c.yawNow, 0}), 0.05f);
        // The kill itself runs the completions, one for each tween it ended, before any further
        // step.
        EXPECT_EQ(completes, c.complete ? c.killed : 0);
        f.w.Step(60);
        EXPECT_NEAR(f.t.Position().x, c.xLater, 1e-3f);
        EXPECT_LT(Off(f.t.Rotation(), {0, c.yawLater, 0}), 0.05f);
        EXPECT_EQ(other->transform().Position(), vec3(0, 0, 10));  // never touched
        EXPECT_FALSE(Tweens::IsTweening(f.box));
    }
}

// Killing by an object takes in its components, but not the other way round: killing by one
// component leaves its sibling's tween and the object's own move alone.
TEST(Tween, KillByComponentReachesOnlyThatComponentsTweens) {
    Fixture f;
    auto* a = f.box->AddComponent<Tinted>();
    auto* b = f.box->AddComponent<Tinted>();
    for (Tinted* t : {a, b})
        Tweens::To<Color>(
            t, [t] { return t->color; }, [t](Color v) { t->color = v; }, Color::Black(), 1.f);
    Tweens::Move(f.t, {1, 0, 0}, 1.f);
    f.w.Step();
    EXPECT_EQ(Tweens::Kill(a), 1);
    EXPECT_TRUE(Tweens::IsTweening(b));
    EXPECT_TRUE(Tweens::IsTweening(f.box, TweenProperty::Position));
    EXPECT_FALSE(Tweens::IsTweening(a));
    // What remains is the second component's colour tween and the move.
    EXPECT_EQ(Tweens::ActiveCount(), 2u);
}

TEST(Tween, ADestroyedTargetEndsItSilently) {
    Fixture f;
    Counters onObject, onComponent;
    auto* tint = f.box->AddComponent<Tinted>();
    Object* other = f.w.Create("Other");
    // This component is destroyed on its own while its object lives on, so its tween has to notice
    // the component going and not just the object.
    auto* lone = other->AddComponent<Tinted>();
    Tween move = onObject.Watch(Tweens::Move(f.t, {10, 0, 0}, 1.f));
    Tween colour = onComponent.Watch(Tweens::To<Color>(
        lone, [lone] { return lone->color; }, [lone](Color c) { lone->color = c; }, Color::Black(),
        1.f));
    Tweens::To<Color>(
        tint, [tint] { return tint->color; }, [tint](Color c) { tint->color = c; }, Color::Black(),
        1.f);
    f.w.Step(30);
    Destroy(f.box);  // the object and its component
    Destroy(lone);   // only the component; its object stays
    f.w.Step();      // the destruction takes effect at the end of this frame
    // Taken after the frame of the destruction, because tweens may still update during it. From
    // here on the counts must stand still.
    const int updates = onObject.updates + onComponent.updates;
    f.w.Step(60);
    EXPECT_EQ(onObject.updates + onComponent.updates, updates);
    // A vanished target is not a completion: code that waits for OnComplete gets no call in this
    // case.
    EXPECT_EQ(onObject.completes + onComponent.completes, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(colour.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    move.Kill(true);  // a handle of a vanished target is inert too
    EXPECT_EQ(onObject.completes, 0);
}

TEST(Tween, PauseHoldsItAndPlayResumes) {
    Fixture f;
    Tween tw = Tweens::Move(f.t, {10, 0, 0}, 1.f).SetEase(Ease::Linear);
    f.w.Step(15);
    tw.Pause();
    EXPECT_TRUE(tw.IsPaused());
    EXPECT_TRUE(tw.IsActive());
    f.w.Step(60);
    // 15 frames ran before the pause, so x is 2.5, and the 60 paused frames add nothing.
    EXPECT_NEAR(f.t.Position().x, 2.5f, 1e-3f);
    tw.Play();
    f.w.Step(15);
    EXPECT_NEAR(f.t.Position().x, 5.f, 1e-3f);
    // Pausing and resuming by target return how many tweens they reached. The handle and the
    // target act on the same tween.
    EXPECT_EQ(Tweens::Pause(f.box), 1);
    f.w.Step(15);
    EXPECT_EQ(Tweens::Play(f.box), 1);
    f.w.Step(30);
    // 15 + 15 + 30 frames of play make up the full second. The paused frames in between do not
    // count.
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(f.t.Position().x, 10.f);
}

// Holds a routine that waits for a tween. The routine reads the member when it runs, so the tween
// must be assigned before the routine is started. A resumedAt of -1 means it has not resumed.
struct Waiter : Component {
    Tween tween;
    int64_t resumedAt = -1;
    Routine WaitForIt() {
        co_await Tweens::WaitForCompletion(tween);
        resumedAt = Time::FrameCount();
    }
};

TEST(Tween, ARoutineWaitsForTheEndOfATween) {
    for (bool killed : {false, true}) {
        Fixture f;
        auto* w = f.box->AddComponent<Waiter>();
        w->tween = Tweens::Move(f.t, {10, 0, 0}, 1.f);
        w->StartRoutine(w->WaitForIt());
        f.w.Step(20);
        // This kill happens between frames 20 and 21, so the waiting routine gets its turn in
        // frame 21. Left alone, the tween ends at frame 60, within the 70 frames stepped here. A
        // kill releases the wait just as a completion does.
        if (killed) w->tween.Kill();
        f.w.Step(50);
        // The routine resumes in the frame the tween ended (routines run after tweens).
        EXPECT_EQ(w->resumedAt, killed ? 21 : 60);
    }
}

// The tween system has to cope with its list changing while it is being updated: tweens are added
// and killed from inside callbacks.
TEST(Tween, CallbacksMayKillAndStartTweens) {
    Fixture f;
    Object* other = f.w.Create("Other");
    // A chain: each completion starts the next leg.
    Tweens::Move(f.t, {1, 0, 0}, 0.5f).OnComplete([&] {
        Tweens::Move(f.t, {1, 1, 0}, 0.5f).OnComplete([&] { Tweens::Kill(other); });
    });
    // At 10 s this would far outlast the test, so it is gone at the end only because the second
    // leg's completion kills it.
    Tweens::Move(other->transform(), {5, 0, 0}, 10.f);
    // A tween that kills itself from its own update.
    Tween self;
    int updates = 0;
    // The lambda uses the handle by reference. That works because a tween first runs in a later
    // step, after the assignment is done.
    self = Tweens::Value(nullptr, 0.f, 1.f, 1.f, [&](float) {
        // The completing kill calls this same lambda again with the end value. By then updates is
        // 4, so the condition is false and the kill does not repeat itself.
        if (++updates == 3) self.Kill(true);
    });
    f.w.Step(30);
    EXPECT_EQ(f.t.Position(), vec3(1, 0, 0));
    EXPECT_EQ(updates, 4);  // the completion shows the end value once more
    EXPECT_FALSE(self.IsActive());
    f.w.Step(31);  // the second leg starts the frame after the first ended
    EXPECT_EQ(f.t.Position(), vec3(1, 1, 0));
    EXPECT_FALSE(Tweens::IsTweening(other));
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(Tween, PathRunsAtConstantSpeedAlongItsCurve) {
    Fixture f;
    // A throw: start, a raised middle and an end, with very uneven control point spacing.
    const std::vector<vec3> points = {{1, 1, 0}, {2, 3, 0}, {10, 2, 1}, {12, 0, 4}};
    PathOptions o;
    o.orientToPath = true;
    Tween tw = Tweens::Path(f.t, points, 1.f, o).SetEase(Ease::Linear);
    // The first sample is taken before the first step, so 60 frames give 61 positions and 60
    // distances between them.
    std::vector<vec3> at{f.t.Position()}, facing{f.t.Forward()};
    for (int i = 0; i < 60; ++i) {
        f.w.Step();
        at.push_back(f.t.Position());
        facing.push_back(f.t.Forward());
    }
    EXPECT_FALSE(tw.IsActive());
    std::vector<float> steps;
    for (size_t i = 1; i < at.size(); ++i) {
        steps.push_back(glm::length(at[i] - at[i - 1]));
        // It faces along the curve: the way from the point before to the point after.
        if (i + 1 < at.size()) {
            // A dot product above 0.995 allows just under 6 degrees between the facing and the
            // direction estimated from the neighbouring samples. The two ends are left out, as
            // they lack a neighbour on one side.
            EXPECT_GT(glm::dot(facing[i], math::SafeNormalize(at[i + 1] - at[i - 1])), 0.995f)
                << "frame " << i;
        }
    }
    EXPECT_LT(glm::length(f.t.Position() - points.back()), 1e-4f);
    float mean = 0.f;
    // With linear easing, constant speed means equal distances per frame. Stepping the raw curve
    // parameter would instead rush through the long stretch from (2, 3, 0) to (10, 2, 1) and fail
    // the 3 % limit.
    for (float s : steps) mean += s / steps.size();
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i], mean, mean * 0.03f) << "frame " << i;

    // At a speed, it takes its length over the speed.
    f.t.SetPosition(vec3(0));
    Tween bySpeed = Tweens::Path(f.t, points, 4.f).SetSpeedBased().SetEase(Ease::Linear);
    f.w.Step();
    // The sum of the 60 straight pieces, slightly shorter than the curve itself, which is one
    // reason for the 1 % tolerance below.
    const float length = mean * 60.f;
    EXPECT_NEAR(bySpeed.Duration(), length / 4.f, length / 4.f * 0.01f);
}

// The refusal hands back an inactive handle and logs a warning, so the caller can keep using the
// result without a null check.
TEST(Tween, ToOnANullGetterIsRefused) {
    Fixture f;
    Tween tw = Tweens::To<float>(
        f.box, nullptr, [](float) {}, 1.f, 1.f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_TRUE(f.w.Logged("getter"));
}

}  // namespace

namespace {

// Another engine system that makes the world's first tween from inside its own update, the
// way a UI system's click may start a button's tween.
struct ClickSystem : WorldSystem {
    // A request for one tween: Update clears it after use, so later frames do not start the move
    // again.
    Transform* target = nullptr;
    void Update(float) override {
        if (!target) return;
        Tweens::Move(*target, {1, 0, 0}, 0.1f);
        target = nullptr;
    }
};

// Its order value sets its place in the frame loop. The counter shows whether it ran exactly once
// per frame while another system was being added.
struct LaterSystem : WorldSystem {
    int Order() const override { return 10; }
    int updates = 0;
    void Update(float) override { ++updates; }
};

TEST(Tween, TheFirstTweenMayBeMadeFromAnotherSystemsUpdate) {
    Fixture f;
    // Both systems are fetched before any tween exists, so the tween system is the one that
    // arrives late, in the middle of an update pass.
    f.w.world.GetSystem<ClickSystem>()->target = &f.t;
    auto* later = f.w.world.GetSystem<LaterSystem>();
    // The move lasts 0.1 s, or 6 frames, so 8 steps leave room for the frame in which it is made.
    f.w.Step(8);  // the tween system joins the frame loop without disturbing it
    EXPECT_EQ(f.t.Position(), vec3(1, 0, 0));
    // Fewer than 8 would mean that it was skipped when the list of systems changed, more that it
    // was run twice.
    EXPECT_EQ(later->updates, 8);
}

}  // namespace

namespace {

TEST(Tween, TweensWithoutATargetEndWithTheirScene) {
    Fixture f;
    int calls = 0;
    // Both tweens last 5 s, or 300 frames, so neither can end by itself in the few steps taken
    // here.
    Tween loose = Tweens::Value(nullptr, 0.f, 1.f, 5.f, [&](float) { ++calls; });
    Object* kept = f.w.Create("Kept");
    // Marks the object to survive the scene change. Its tween must survive with it, while the one
    // without a target belongs to the old scene.
    f.w.world.KeepAcrossScenes(kept);
    Tween onKept = Tweens::Move(kept->transform(), {1, 0, 0}, 5.f);
    f.w.Step();
    const std::string scene = test::ScratchDir("tween_scene") + "/next.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the world loads it.
    std::ofstream(scene) << R"({"name": "Next", "objects": []})";
    std::string error;
    ASSERT_TRUE(f.w.world.LoadSceneFile(scene, &error)) << error;
    // Read after the load and before the next step, so even one late call from the old scene's
    // tween would show.
    const int before = calls;
    f.w.Step(5);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(loose.IsActive());
    EXPECT_TRUE(onKept.IsActive());
}

}  // namespace
