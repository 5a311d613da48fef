// How a detected enemy gets to its fight: the walk up to attack range, the run to cover, the
// late start of an appearing enemy, and the turns to face the player.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "support/CombatArena.h"

using namespace platform;

namespace {

// The enemy's facing on the ground plane, and the direction from it to the player's aim point.
float AngleToPlayer(const test::TestEnemy& e, const test::CombatArena& a) {
    vec3 f = e.root->transform().Forward();
    vec3 to = a.aimPoint->transform().Position() - e.root->transform().Position();
    // Heights are dropped from both vectors so that an enemy standing higher or lower than the
    // player still counts as facing it.
    f.y = to.y = 0.f;
    // Rounding can push the dot product slightly past 1, where acos gives NaN and every comparison
    // with the angle would fail; the clamp prevents that.
    return glm::degrees(
        std::acos(glm::clamp(glm::dot(glm::normalize(f), glm::normalize(to)), -1.f, 1.f)));
}

TEST(EnemyMovement, WalksToAttackRangeAtItsOwnHeightThenAttacks) {
    test::CombatArena a;
    test::TestEnemy e = a.Enemy("Melee", {6, 2, 8}, [](EnemyStats& s) {
        s.attackRange = 2.f;
        s.speed = 5.f;
        s.fireCoolDown = 1.f;
        s.delayForFirstShoot = 0.f;
    });
    e.root->transform().SetRotation(math::Euler(0, 90, 0));  // looking away, along +x
    // Read before detection, so an unchanged value later means that no attack has started.
    const float wokeWith = e.combat->lastAttackTime;
    e.detecting->DetectPlayer();
    a.w.Step();
    EXPECT_TRUE(e.body->GetBool("Walk"));
    // About 3 of the 8 units are walked by now, so the turn must be finished while the enemy is
    // still on its way and not yet attacking.
    a.w.Advance(0.6f);
    EXPECT_LT(AngleToPlayer(e, a), 1.f);  // turned on the way
    EXPECT_EQ(e.combat->lastAttackTime, wokeWith);
    a.w.Advance(1.5f);  // 8 units at 5 per second
    const vec3 p = e.root->transform().Position();
    // The enemy starts 10 units away on the ground, from 6 along x and 8 along z. Stopping at 2
    // leaves a fifth of each, 1.2 and 1.6.
    EXPECT_NEAR(p.x, 6.f * 0.2f, 1e-3f);  // 2 units short of the player
    EXPECT_NEAR(p.z, 8.f * 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 2.f);
    EXPECT_FALSE(e.body->GetBool("Walk"));
    EXPECT_GT(e.combat->lastAttackTime, 0.f);
}

TEST(EnemyMovement, StayInPlaceWinsOverCoverAndAttacksFromTheSpot) {
    test::CombatArena a;
    test::TestEnemy e = a.Enemy("Ranged", {0, 0, 10}, [&](EnemyStats& s) {
        s.stayInPlace = true;
        s.delayForFirstShoot = 0.f;
        // A usable cover 4 units away gives the enemy somewhere to go; without it, standing still
        // would prove nothing about which setting wins.
        s.canCover = true;
        s.speed = 5.f;
        s.coverPose = a.w.Create("Cover");
        s.coverPose->transform().SetPosition({4, 0, 10});
    });
    e.detecting->DetectPlayer();
    a.w.Advance(1.f);
    // Compared exactly, so even a small drift towards the cover fails.
    EXPECT_EQ(e.root->transform().Position(), vec3(0, 0, 10));
    EXPECT_FALSE(e.body->GetBool("Run"));
    EXPECT_FALSE(e.body->GetBool("RightCover"));
    EXPECT_TRUE(e.body->GetBool("Aim"));
    EXPECT_GT(e.combat->lastAttackTime, 0.f);
}

TEST(EnemyMovement, RunsToCoverFasterThanItWalksAndTakesThePoseThere) {
    test::CombatArena a;
    Object* pose = a.w.Create("Cover");
    pose->transform().SetPosition({4, 0, 10});
    pose->transform().SetRotation(math::Euler(0, 180, 0));
    test::TestEnemy e = a.Enemy("Ranged", {0, 0, 10}, [&](EnemyStats& s) {
        s.canCover = true;
        s.coverType = CoverType::BendCover;
        s.speed = 1.f;  // runs at 2
        s.coverPose = pose;
    });
    e.detecting->DetectPlayer();
    a.w.Step();
    EXPECT_TRUE(e.body->GetBool("Run"));
    EXPECT_NEAR(glm::dot(e.root->transform().Forward(), vec3(1, 0, 0)), 1.f, 1e-3f);  // faces it
    a.w.Advance(1.f);
    // Half of the 4 units after about a second shows the doubled speed; at walking speed it would
    // be near 1.
    EXPECT_NEAR(e.root->transform().Position().x, 2.f, 0.05f);
    // Brings the total past the 2 seconds that the whole run needs.
    a.w.Advance(1.1f);
    EXPECT_FALSE(e.body->GetBool("Run"));
    EXPECT_TRUE(e.body->GetBool("BendCover"));
    // The turn to the pose's own facing comes after arrival and takes time. A yaw of 180 degrees
    // makes that facing -z.
    a.w.Advance(0.6f);
    EXPECT_NEAR(glm::dot(e.root->transform().Forward(), vec3(0, 0, -1)), 1.f, 1e-3f);
}

TEST(EnemyMovement, AppearingEnemyWalksHalfASecondLateAndNotAtAllWhenShotBefore) {
    for (bool killedFirst : {false, true}) {
        test::CombatArena a;
        test::TestEnemy e = a.Enemy("Melee", {0, 0, 10}, [](EnemyStats& s) {
            s.yoktanVarEt = true;
            s.speed = 2.f;
            s.attackRange = 1.f;
        });
        e.detecting->DetectPlayer();
        // Stops just short of the half second, when the enemy must not have moved at all.
        a.w.Advance(0.45f);
        EXPECT_EQ(e.root->transform().Position(), vec3(0, 0, 10));
        // Death comes while the late start is still pending, and the walk must then never begin.
        if (killedFirst) e.controller->Death(false);
        a.w.Advance(0.5f);
        // The living enemy has had roughly 0.45 seconds at 2 units per second, so it should be
        // near z 9.1.
        EXPECT_EQ(e.root->transform().Position().z < 10.f, !killedFirst) << killedFirst;
    }
}

TEST(EnemyMovement, UpdateEnemyRotationTurnsLivingFightersOnlyIncludingThoseInCover) {
    test::CombatArena a;
    auto coverAt = [&](vec3 p) {
        Object* pose = a.w.Create("Cover");
        pose->transform().SetPosition(p);
        pose->transform().SetRotation(math::Euler(0, 90, 0));  // facing away, along +x
        return pose;
    };
    // The cover lies on the enemy's own spot and the speed is huge, so the run ends almost at once
    // and leaves it in cover facing +x. The 100 second delay keeps attacks out of the test.
    auto inCover = [&](vec3 p) {
        return a.Enemy("Ranged", p, [&](EnemyStats& s) {
            s.canCover = true;
            s.speed = 1000.f;
            s.delayForFirstShoot = 100.f;
            s.coverPose = coverAt(p);
        });
    };
    test::TestEnemy live = inCover({5, 0, 10});
    test::TestEnemy dead = inCover({-5, 0, 10});
    test::TestEnemy idle = inCover({0, 0, 12});  // never detected
    live.detecting->DetectPlayer();
    dead.detecting->DetectPlayer();
    a.w.Advance(1.f);
    // Killed only after it has taken cover, so that death is all that separates it from the living
    // one.
    dead.controller->Death(false);
    // Guards the checks below: a fighter already facing the player would pass them without
    // turning.
    ASSERT_GT(AngleToPlayer(live, a), 45.f);
    // Both facings are saved before the event and later compared exactly, so the slightest turn
    // shows.
    const quat deadFacing = dead.root->transform().Rotation();
    const quat idleFacing = idle.root->transform().Rotation();
    EventManager::UpdateEnemyRotation.Raise();
    a.w.Advance(0.3f);
    EXPECT_GT(AngleToPlayer(live, a), 1.f);  // a 0.5 s turn
    a.w.Advance(0.3f);
    EXPECT_LT(AngleToPlayer(live, a), 0.5f);
    EXPECT_NEAR(glm::dot(live.root->transform().Up(), vec3(0, 1, 0)), 1.f, 1e-4f);  // upright
    EXPECT_EQ(dead.root->transform().Rotation(), deadFacing);
    EXPECT_EQ(idle.root->transform().Rotation(), idleFacing);
    // A disabled fighter does not listen.
    live.root->transform().SetRotation(math::Euler(0, 90, 0));
    live.combat->SetEnabled(false);
    EventManager::UpdateEnemyRotation.Raise();
    // Longer than the whole turn, so a fighter that still listened would have come round by now.
    a.w.Advance(0.6f);
    EXPECT_GT(AngleToPlayer(live, a), 45.f);
}

}  // namespace
