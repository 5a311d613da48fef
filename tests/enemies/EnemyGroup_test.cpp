// Enemies inside their group: each death counts the group down once, the last one clears the
// area, and the group wakes every enemy when the player arrives.
#include <gtest/gtest.h>

#include "player/EnemyParent.h"
#include "player/PlayerController.h"
#include "player/StopBox.h"
#include "support/BusRecorder.h"
#include "support/EnemyTest.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

struct Fixture {
    test::TestWorld w;
    test::BusRecorder bus;
    Object* area = w.Create("StopArea");
    StopBox* box = area->AddComponent<StopBox>();
    EnemyParent* group = w.Make<EnemyParent>("Group");
    test::TestEnemy a, b;
    Fixture() {
        box->EnemyParent = group;
        group->stopBox = box;
        a = test::SpawnEnemy(w.world, "Melee", group->GetObject(), {-2, 0, 10});
        b = test::SpawnEnemy(w.world, "Ranged", group->GetObject(), {2, 0, 10});
        a.stats->health = b.stats->health = 50.f;
        w.Step();
        bus.Clear();
    }
};

TEST(EnemyGroup, TheLastDeathClearsTheAreaAndEachDeathCountsOnce) {
    Fixture f;
    ASSERT_EQ(f.group->enemyCount, 2);
    // Two pellets on one body, then an explosion on the same body.
    f.a.torso->Hit(60, 60);
    f.a.head->Hit(60, 60);
    f.a.controller->BombDeath();
    f.w.Step();
    EXPECT_EQ(f.group->enemyCount, 1);
    EXPECT_EQ(f.bus.Names(), std::vector<std::string>{"OnKillEnemy"});
    EXPECT_FALSE(f.box->enemyAreaCleared);
    // The last one dies by an explosion: no kill is reported, but the area clears.
    f.b.controller->BombDeath();
    EXPECT_EQ(f.group->enemyCount, 0);
    EXPECT_TRUE(f.box->enemyAreaCleared);
    EXPECT_EQ(f.bus.Names(), (std::vector<std::string>{"OnKillEnemy", "OnEnemyAreaClear"}));
}

TEST(EnemyGroup, ALethalHeadShotClearsTheAreaBeforeTheHeadShotIsCounted) {
    Fixture f;
    f.b.torso->Hit(60, 60);
    f.bus.Clear();
    f.box->playerHasReached = true;  // the player stands in the area
    f.a.head->Hit(0, 60);
    // The group clears (the area raises it again), the kill follows, the head shot last.
    EXPECT_EQ(f.bus.Names(), (std::vector<std::string>{"OnEnemyAreaClear", "OnEnemyAreaClear",
                                                       "OnKillEnemy", "OnHeadShot"}));
}

TEST(EnemyGroup, ArrivalWakesEveryLivingEnemyOfTheGroupAgainstThePlayersCharacter) {
    Fixture f;
    auto* player = f.w.Make<PlayerController>("Player");
    Object* aimPoint = f.w.Create("Chest", player->GetObject());
    player->CharacterTransform = aimPoint;
    f.a.torso->Hit(60, 60);
    f.group->DetectPlayer();
    EXPECT_TRUE(f.b.detecting->isDetecting);
    EXPECT_TRUE(f.b.combat->isAttacking);
    EXPECT_EQ(f.b.combat->player.Get(), aimPoint);
    EXPECT_FALSE(f.a.combat->isAttacking);  // the dead one stays down
}

TEST(EnemyGroup, AnEnemyBelowTheDirectChildrenIsReportedAndStillCountsDown) {
    test::TestWorld w;
    EnemyParent* group = w.Make<EnemyParent>("Group");
    Object* squad = w.Create("Squad", group->GetObject());
    test::TestEnemy deep = test::SpawnEnemy(w.world, "Melee", squad);
    test::SpawnEnemy(w.world, "Melee", group->GetObject());  // counted: a direct child
    const auto problems = test::EnemyProblems(w.world);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0],
              "Group/Squad/Melee: stands below its group 'Group' but is not its "
              "direct child: the group does not count it");
    w.Step();
    EXPECT_EQ(group->enemyCount, 1);
    deep.controller->Death(false);
    EXPECT_EQ(group->enemyCount, 0);
}

TEST(EnemyGroup, AnEnemyOutsideAnyGroupCountsNothing) {
    test::TestWorld w;
    test::BusRecorder bus;
    test::TestEnemy loner = test::SpawnEnemy(w.world, "Thrower");
    w.Step();
    loner.torso->Hit(1000, 1000);
    EXPECT_EQ(bus.Names(), std::vector<std::string>{"OnKillEnemy"});
}

}  // namespace
