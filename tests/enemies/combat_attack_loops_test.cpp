// The attack loops of the four fighting styles and of cover: the real-time first wait, the
// due times on the game clock, the warning marker, and the player's death and a paused game.
#include <gtest/gtest.h>

#include "platform/scene/Time.h"
#include "support/CombatArena.h"

using namespace platform;

namespace {

// Measures when enemies attack by stepping a CombatArena and watching lastAttackTime, which
// changes with an attack. A test sets the stats through the callback given to Enemy, wakes the
// enemy with DetectPlayer, then calls StepUntilAttack, which returns the real seconds that passed,
// or a negative number if no attack came within the limit. The first wait runs on real time and
// the later cool-downs on game time, so the two are checked against different clocks. Tolerances
// are given in frames of kDt, because an attack can only fall on a frame.
constexpr float kDt = 1.f / 60.f;

// Keeps the enemy fighting from where it stands, so no approach adds to the measured time. Call it
// first in a callback, as later lines there may override its values, such as the damage.
void StayAndWait(EnemyStats& s, float firstWait, float coolDown) {
    s.stayInPlace = true;
    s.delayForFirstShoot = firstWait;
    s.fireCoolDown = coolDown;
    s.damage = 10;
}

bool Marker(const test::TestEnemy& e) {
    return e.controller->shootNotify->ActiveSelf();
}

TEST(EnemyAttackLoops, FirstAttackComesOnTheFirstFrameAfterTheRealTimeWait) {
    for (const char* kind : {"Melee", "Ranged", "Thrower", "Exploding"}) {
        test::CombatArena a;
        test::TestEnemy e =
            a.Enemy(kind, {0, 0, 30}, [](EnemyStats& s) { StayAndWait(s, 1.f, 3.f); });
        e.detecting->DetectPlayer();
        const double at = a.StepUntilAttack(e);
        // The attack may not come before the wait is over, and must come within one frame after
        // it; the small extras only absorb rounding.
        EXPECT_GE(at, 1.0 - 1e-4) << kind;
        EXPECT_LT(at, 1.0 + kDt + 1e-3) << kind;
        EXPECT_FLOAT_EQ(e.combat->lastAttackTime, Time::time()) << kind;
        // The attack is stamped in one frame, and the body's animator shows it after the next
        // step.
        a.w.Step();
        EXPECT_EQ(e.BodyState(), "Attack") << kind;
    }
}

TEST(EnemyAttackLoops, NoCoolDownAttacksOnEveryFrame) {
    test::CombatArena a;
    test::TestEnemy e =
        a.Enemy("Melee", {0, 0, 30}, [](EnemyStats& s) { StayAndWait(s, 0.f, 0.f); });
    e.detecting->DetectPlayer();
    ASSERT_GT(a.StepUntilAttack(e), 0.0);
    for (int i = 0; i < 5; ++i) {
        // With no cool-down, the stamp must grow on every single step; one skipped frame leaves it
        // equal and fails.
        const float before = e.combat->lastAttackTime;
        a.w.Step();
        EXPECT_GT(e.combat->lastAttackTime, before) << "frame " << i;
    }
}

TEST(EnemyAttackLoops, AnEnemyAttacksAsOftenAtAnyFrameRate) {
    // 0.71 s is no whole number of frames: an attack that restarted its cool-down from the
    // frame it came in would lose most of a frame each time (every 0.733 s at 30 a second).
    // From the first attack, 19 more come within 19.5 cool-downs at every rate.
    constexpr float kCoolDown = 0.71f;
    for (float fps : {30.f, 45.f, 60.f, 120.f}) {
        SCOPED_TRACE(fps);
        test::CombatArena a;
        a.w.dt = 1.f / fps;
        test::TestEnemy e = a.Enemy("Melee", {0, 0, 30}, [](EnemyStats& s) {
            StayAndWait(s, 0.f, kCoolDown);
            // Twenty hits of 10 could take 200 from a player who starts with 100, and a dead
            // player is not attacked.
            s.damage = 1;  // the player outlives the count
        });
        e.detecting->DetectPlayer();
        ASSERT_GT(a.StepUntilAttack(e), 0.0);
        const double first = Time::GameTime();
        int attacks = 1;
        float last = e.combat->lastAttackTime;
        while (Time::GameTime() - first < 19.5 * kCoolDown) {
            a.w.Step();
            // Counts changes of the stamp, looked at after each step, so an attack is counted in
            // the frame it comes.
            if (e.combat->lastAttackTime != last) ++attacks;
            last = e.combat->lastAttackTime;
        }
        EXPECT_EQ(attacks, 20);
    }
}

TEST(EnemyAttackLoops, RangedMarkerIsUpDuringTheWaitGoesWithTheShotAndComesBackBeforeTheNext) {
    test::CombatArena a;
    test::TestEnemy e =
        a.Enemy("Ranged", {0, 0, 20}, [](EnemyStats& s) { StayAndWait(s, 1.f, 2.f); });
    EXPECT_FALSE(Marker(e));
    e.detecting->DetectPlayer();
    EXPECT_TRUE(Marker(e));
    a.w.Advance(0.9f);
    EXPECT_TRUE(Marker(e));
    EXPECT_EQ(a.health->playerHealth, 100);
    ASSERT_GT(a.StepUntilAttack(e), 0.0);
    const float shot = e.combat->lastAttackTime;
    a.w.Step(2);  // the clip's first frame lands the shot
    EXPECT_EQ(a.health->playerHealth, 90);
    EXPECT_FALSE(Marker(e));
    // Shown again 0.55 s before the next due time (game time), and the shot comes at it.
    while (Time::time() < shot + 2.f - 0.55f - kDt) {
        a.w.Step();
        // Stops at the first frame on which the marker is up too early, printing the time since
        // the shot.
        ASSERT_FALSE(Marker(e)) << Time::time() - shot;
    }
    // The loop ends about one frame before the marker is due, so two steps carry the clock past
    // that moment.
    a.w.Step(2);
    EXPECT_TRUE(Marker(e));
    // The stamp has not moved, so the marker came back ahead of the shot and not with it.
    EXPECT_FLOAT_EQ(e.combat->lastAttackTime, shot);
    const double next = a.StepUntilAttack(e);
    EXPECT_NEAR(e.combat->lastAttackTime - shot, 2.f, kDt + 1e-3);
    // A negative result would mean that the search ran out of time without an attack.
    EXPECT_GT(next, 0.0);
}

TEST(EnemyAttackLoops, CoverShotComesNoEarlierThanTheWaitAndOneMoreSecond) {
    test::CombatArena a;
    test::TestEnemy e = a.Enemy("Ranged", {0, 0, 20}, [&](EnemyStats& s) {
        s.canCover = true;
        s.delayForFirstShoot = 0.5f;
        s.fireCoolDown = 2.f;
        s.coverType = CoverType::RightCover;
        // The cover is 1 unit away, which takes 0.001 s at this speed, far less than a frame, so
        // the walk hardly adds to the time measured.
        s.speed = 1000.f;  // there at once
        s.coverPose = a.w.Create("Cover");
        s.coverPose->transform().SetPosition({1, 0, 20});
    });
    e.detecting->DetectPlayer();
    const double at = a.StepUntilAttack(e);
    // 0.5 s of first wait and the extra second make 1.5 s; three frames are allowed for getting
    // into cover.
    EXPECT_GE(at, 1.5);
    EXPECT_LT(at, 1.5 + 3 * kDt);
    EXPECT_TRUE(e.body->GetBool("RightCover"));
    EXPECT_NEAR(glm::distance(e.root->transform().Position(), vec3(1, 0, 20)), 0.f, 1e-3f);
    // The marker comes 0.75 s before the next shot.
    const float shot = e.combat->lastAttackTime;
    a.w.Step(2);
    EXPECT_FALSE(Marker(e));
    while (Time::time() < shot + 2.f - 0.75f - kDt) {
        a.w.Step();
        ASSERT_FALSE(Marker(e)) << Time::time() - shot;
    }
    a.w.Step(2);
    EXPECT_TRUE(Marker(e));
}

TEST(EnemyAttackLoops, PlayersDeathEndsTheCoverLoopOnlyOthersWaitForTheirNextChance) {
    test::CombatArena a;
    test::TestEnemy cover = a.Enemy("Ranged", {0, 0, 20}, [&](EnemyStats& s) {
        s.canCover = true;
        s.fireCoolDown = 1.f;
        s.speed = 1000.f;
        s.coverPose = a.w.Create("Cover");
        s.coverPose->transform().SetPosition({0, 0, 20});
    });
    test::TestEnemy open =
        a.Enemy("Ranged", {3, 0, 20}, [](EnemyStats& s) { StayAndWait(s, 0.f, 1.f); });
    cover.detecting->DetectPlayer();
    open.detecting->DetectPlayer();
    a.w.Advance(1.2f);
    a.player->isDeath = true;
    a.w.Advance(2.f);
    const float coverLast = cover.combat->lastAttackTime;
    const float openLast = open.combat->lastAttackTime;
    // After 1.2 s of fighting and 2 s with the player dead, the last attack must be more than 1.5
    // s old, although the cool-down is only 1 s.
    EXPECT_LT(openLast, Time::time() - 1.5f);  // no attacks on a dead player
    a.player->isDeath = false;                 // (a test can bring the player back)
    // The open enemy's cool-down ran out long ago, so it attacks almost at once when the player is
    // back.
    a.w.Advance(0.2f);
    EXPECT_GT(open.combat->lastAttackTime, openLast);
    // Two more cool-downs pass, enough for the cover loop to fire if it were still running.
    a.w.Advance(2.f);
    EXPECT_EQ(cover.combat->lastAttackTime, coverLast);
}

TEST(EnemyAttackLoops, AtTimeScaleZeroTheFirstAttackStillComesButNoLaterOne) {
    test::CombatArena a;
    test::TestEnemy e =
        a.Enemy("Melee", {0, 0, 30}, [](EnemyStats& s) { StayAndWait(s, 0.5f, 1.f); });
    {
        // Holds the time scale at 0 for this block only; the game clock has to run again for the
        // last measurement.
        test::TimeScaleGuard paused(0.f);
        e.detecting->DetectPlayer();
        const double at = a.StepUntilAttack(e, 3.f);
        EXPECT_GE(at, 0.5);
        EXPECT_LT(at, 0.5 + 2 * kDt);
        // The game clock stands still, so the 1 s cool-down never runs out however many real
        // seconds pass.
        EXPECT_LT(a.StepUntilAttack(e, 3.f), 0.0);
    }
    const double next = a.StepUntilAttack(e, 3.f);
    // None of the cool-down was used up during the pause, so a whole second is still to come.
    EXPECT_GT(next, 1.f - 2 * kDt);
    EXPECT_LT(next, 1.f + 2 * kDt);
}

TEST(EnemyAttackLoops, ACoolDownRewrittenAfterWakingStillLetsTheFirstAttackComeAtOnce) {
    test::CombatArena a;
    test::TestEnemy e =
        a.Enemy("Melee", {0, 0, 30}, [](EnemyStats& s) { StayAndWait(s, 0.2f, 1.f); });
    // Written after the enemy is set up but before detection: the first attack must follow the 0.2
    // s wait and not be held back by the 100 s.
    e.stats->fireCoolDown = 100.f;  // a tutorial slows its enemies down
    e.detecting->DetectPlayer();
    const double at = a.StepUntilAttack(e, 3.f);
    EXPECT_GE(at, 0.2);
    EXPECT_LT(at, 0.2 + 2 * kDt);
}

TEST(EnemyAttackLoops, DeathEndsEveryLoopAndTheMarkerStaysDown) {
    test::CombatArena a;
    test::TestEnemy e =
        a.Enemy("Ranged", {0, 0, 20}, [](EnemyStats& s) { StayAndWait(s, 0.f, 0.5f); });
    e.detecting->DetectPlayer();
    a.w.Advance(0.8f);
    e.controller->Death(false);
    const float last = e.combat->lastAttackTime;
    // Four cool-downs of 0.5 s, so a loop that survived the death would have moved the stamp.
    a.w.Advance(2.f);
    EXPECT_EQ(e.combat->lastAttackTime, last);
    EXPECT_FALSE(Marker(e));
    EXPECT_FALSE(e.combat->isAttacking);
}

TEST(EnemyAttackLoops, BossTypedEnemyNeverAttacks) {
    test::CombatArena a;
    test::TestEnemy e = a.Enemy("Melee", {0, 0, 30}, [](EnemyStats& s) {
        // With no wait and no cool-down another type would attack on every frame, so a full second
        // without one comes from the type set below.
        StayAndWait(s, 0.f, 0.f);
        s.enemyType = EnemyTypes::Boss;
    });
    e.detecting->DetectPlayer();
    EXPECT_LT(a.StepUntilAttack(e, 1.f), 0.0);
}

}  // namespace
