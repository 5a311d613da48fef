// The patrol round: turn, walk, wait, next point, until detection or death.
#include <gtest/gtest.h>

#include "platform/scene/Math.h"
#include "support/EnemyTest.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

struct Fixture {
    test::TestWorld w;
    Object* points = w.Create("PatrolPoints");
    test::TestEnemy enemy;
    // An enemy at the origin facing +z, with the given points; speed 2, pause 1 s, turn 0.5 s.
    explicit Fixture(std::vector<vec3> at) {
        for (size_t i = 0; i < at.size(); ++i)
            w.Create("P" + std::to_string(i), points)->transform().SetPosition(at[i]);
        enemy = test::SpawnEnemy(w.world, "Melee");
        enemy.patrol->patrolPoints = points;
        enemy.patrol->Awake();
        enemy.stats->canPatrol = true;
        enemy.stats->speed = 2.f;
        enemy.stats->waitTimeAtPoint = 1.f;
        enemy.stats->rotationDuration = 0.5f;
        w.Step();  // start-up starts the patrol
    }
    vec3 Pos() const { return enemy.root->transform().Position(); }
    bool Walking() const { return enemy.body->GetBool("Walk"); }
};

TEST(EnemyPatrol, WalksTheRoundTurnWalkWaitAndHeadsBackToTheFirstPoint) {
    // 4 units at 2 per second: a leg is 0.5 s turn + 2 s walk, then 1 s pause.
    Fixture f({{4, 0, 0}, {0, 0, 0}});
    EXPECT_TRUE(f.enemy.patrol->isPatrolling);
    EXPECT_TRUE(f.Walking());
    f.w.Advance(0.45f);
    EXPECT_NEAR(f.Pos().x, 0.f, 0.05f);  // still turning
    EXPECT_NEAR(f.enemy.root->transform().EulerAngles().y, 90.f, 12.f);
    f.w.Advance(1.05f);  // t = 1.5: half way
    EXPECT_NEAR(f.Pos().x, 2.f, 0.2f);
    f.w.Advance(1.3f);  // t = 2.8: arrived, pausing
    EXPECT_NEAR(f.Pos().x, 4.f, 1e-3f);
    EXPECT_FALSE(f.Walking());
    EXPECT_EQ(f.enemy.patrol->currentPatrolIndex, 0);
    f.w.Advance(0.9f);  // t = 3.7: the pause is over, turning back
    EXPECT_TRUE(f.Walking());
    EXPECT_EQ(f.enemy.patrol->currentPatrolIndex, 1);
    f.w.Advance(1.3f);  // t = 5.0: half way back
    EXPECT_NEAR(f.Pos().x, 2.f, 0.25f);
    f.w.Advance(2.5f);  // t = 7.5: paused at the second point, turned to the first again
    EXPECT_NEAR(f.Pos().x, 0.f, 1e-3f);
    f.w.Advance(1.f);  // t = 8.5: half way to the first point once more
    EXPECT_EQ(f.enemy.patrol->currentPatrolIndex, 0);
    EXPECT_NEAR(f.Pos().x, 2.f, 0.3f);
}

TEST(EnemyPatrol, DetectionStopsItWhereItIsEvenDuringAPause) {
    for (float stopAt : {1.5f, 3.f}) {  // walking, then pausing at the point
        Fixture f({{4, 0, 0}, {0, 0, 0}});
        f.w.Advance(stopAt);
        f.enemy.detecting->DetectPlayer();
        const vec3 stopped = f.Pos();
        EXPECT_FALSE(f.enemy.patrol->isPatrolling);
        EXPECT_FALSE(f.Walking());
        f.w.Advance(4.f);
        EXPECT_EQ(f.Pos(), stopped) << stopAt;
        EXPECT_FALSE(f.Walking()) << stopAt;
    }
}

TEST(EnemyPatrol, DeathStopsIt) {
    Fixture f({{4, 0, 0}});
    f.w.Advance(1.5f);
    f.enemy.controller->Death(false);
    const vec3 stopped = f.Pos();
    f.w.Advance(3.f);
    EXPECT_EQ(f.Pos(), stopped);
    EXPECT_FALSE(f.enemy.patrol->isPatrolling);
}

TEST(EnemyPatrol, OnePointUnderItsFeetTurnsNowhereAndPausesEveryTurnAndWait) {
    Fixture f({{0, 0, 0}});
    const quat facing = f.enemy.root->transform().Rotation();
    // Each round: a 0.5 s turn in place, a walk that ends at once, a 1 s pause.
    f.w.Advance(0.7f);
    EXPECT_FALSE(f.Walking());
    f.w.Advance(0.9f);  // t = 1.6: the next round's turn
    EXPECT_TRUE(f.Walking());
    f.w.Advance(0.5f);  // t = 2.1: pausing again
    EXPECT_FALSE(f.Walking());
    EXPECT_EQ(f.Pos(), vec3(0, 0, 0));
    EXPECT_LT(math::Angle(f.enemy.root->transform().Rotation(), facing), 0.01f);
}

TEST(EnemyPatrol, StartingTwiceOrWithoutPointsDoesNothing) {
    {
        Fixture f({{4, 0, 0}});
        f.enemy.patrol->StartPatrol();
        f.w.Advance(1.5f);
        EXPECT_NEAR(f.Pos().x, 2.f, 0.2f);  // one walk, not two
        EXPECT_TRUE(f.w.Logged("startPATROL"));
    }
    {
        Fixture f({});
        EXPECT_FALSE(f.enemy.patrol->isPatrolling);
        EXPECT_FALSE(f.Walking());
    }
}

}  // namespace
