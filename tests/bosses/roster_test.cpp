// The eight bosses' patterns: the cover cycles, the balloons, the summoned men, the blast, the
// armour and the earthquake, and that their attacks hurt.
#include <gtest/gtest.h>

#include <set>

#include "BossFixture.h"
#include "bosses/Boss1.h"
#include "bosses/Boss2.h"
#include "bosses/Boss3.h"
#include "bosses/Boss4.h"
#include "bosses/Boss5.h"
#include "bosses/Boss6.h"
#include "bosses/Boss7.h"
#include "bosses/Boss8.h"
#include "bosses/Boss8Armor.h"
#include "enemies/EnemyController.h"
#include "enemies/ShootableObject.h"
#include "level/CrackControll.h"
#include "platform/storage/Prefs.h"
#include "player/BreakableCover.h"
#include "player/EnemyParent.h"
#include "player/StopBox.h"
#include "tutorial/ThrowObjTutorial.h"
#include "weapons/Molotof.h"

using namespace platform;

namespace {

// Creates one object per position and keeps the order, so an index into the result is also the
// cover point number that OnPoint and Visits report.
std::vector<Ref<Object>> Points(test::BossFight& f, const std::vector<vec3>& at) {
    std::vector<Ref<Object>> out;
    for (size_t i = 0; i < at.size(); ++i) {
        Object* p = f.a.w.Create("CoverPoint" + std::to_string(i));
        p->transform().SetPosition(at[i]);
        out.emplace_back(p);
    }
    return out;
}

// The cover point the boss stands on, or -1 while it is between points.
int OnPoint(const test::BossFight& f, const std::vector<Ref<Object>>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        if (glm::length(points[i]->transform().Position() - f.root->transform().Position()) < 0.01f)
            return static_cast<int>(i);
    // The walk between two points gives -1, which Visits takes as no arrival.
    return -1;
}

// Steps the world for the given time and lists the points in the order the boss arrives at them. A
// long stay on one point gives one entry, because last keeps its value both while the boss stands
// there and while it is under way. With the frames 0, 0, -1, -1, 1 the result is 0, 1.
std::vector<int> Visits(test::BossFight& f, const std::vector<Ref<Object>>& points, float seconds) {
    std::vector<int> visits;
    // No point has the index -1, so the first arrival is recorded even when it is at point 0.
    int last = -1;
    for (float t = 0; t < seconds; t += f.a.w.dt) {
        f.a.w.Step();
        const int at = OnPoint(f, points);
        if (at >= 0 && at != last) visits.push_back(at);
        if (at >= 0) last = at;
    }
    return visits;
}

TEST(Boss2, UsesOnlyTheFirstThreeCoverPointsInOrderAndItsShotCostsSeven) {
    test::BossFight f("Boss2");
    auto* b = f.Behaviour<Boss2>();
    b->throwObject = {};  // the shots only
    // The fourth point is there only to show that the boss leaves it out.
    auto points = Points(f, {{-4, 0, 16}, {0, 0, 18}, {4, 0, 16}, {8, 0, 20}});
    b->coverPoints = points;
    b->coverTypes = {CoverType::BendCover, CoverType::Normal, CoverType::LeftCover,
                     CoverType::Normal};
    f.Introduce();
    // Time for three stays of about 13 s, of which the first four arrivals are compared. The
    // fourth arrival shows the cycle starting over at point 0.
    const auto visits = Visits(f, points, 3 * 13.f);
    ASSERT_GE(visits.size(), 4u);
    EXPECT_EQ(std::vector<int>(visits.begin(), visits.begin() + 4), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(std::set<int>(visits.begin(), visits.end()).count(3), 0u);
    // The shot lands through the clip's event, once per stay.
    EXPECT_LT(f.a.health->playerHealth, 100);
    // The number of shots is left open, but the loss must be a whole number of them: at seven
    // each, two shots leave 86, and 14 % 7 is 0. The check above rules out a loss of zero.
    EXPECT_EQ((100 - f.a.health->playerHealth) % Boss2::kShotDamage, 0);
}

TEST(CoverHoppers, WithTwoCoverPointsAlternateBetweenThem) {
    for (const char* name : {"Boss3", "Boss7"}) {
        test::BossFight f(name);
        // Both bosses are reached through their common base, which holds the cover points, so one
        // test body serves the two.
        auto* b = f.root->GetComponent<BossBehaviour>();
        auto points = Points(f, {{-3, 0, 16}, {3, 0, 16}});
        b->coverPoints = points;
        f.a.player->inCover = true;  // the shots are not the point here
        f.Introduce();
        const auto visits = Visits(f, points, 40.f);
        // With two points, three arrivals mean that the boss went across and came back.
        ASSERT_GE(visits.size(), 3u) << name;
        for (size_t i = 1; i < visits.size(); ++i) EXPECT_NE(visits[i], visits[i - 1]) << name;
    }
}

TEST(CoverHoppers, ShotsOutOfCoverCostTheirDamage) {
    struct Case {
        const char* boss;
        int damage;
    };
    for (Case c : {Case{"Boss3", Boss3::kShotDamage}, Case{"Boss7", Boss7::kShotDamage}}) {
        test::BossFight f(c.boss);
        f.root->GetComponent<BossBehaviour>()->coverPoints = Points(f, {{-3, 0, 16}, {3, 0, 16}});
        f.Introduce();
        // Stops at the first loss of health, so exactly one hit is measured. If no shot lands
        // within 1200 steps, the health is still 100 and the check below fails.
        for (int i = 0; i < 1200 && f.a.health->playerHealth == 100; ++i) f.a.w.Step();
        EXPECT_EQ(f.a.health->playerHealth, 100 - c.damage) << c.boss;
    }
}

TEST(Boss4, BalloonsJoltItAndTheNinthDropsItWithoutTheDeathTrigger) {
    test::BossFight f("Boss4");
    auto* b = f.Behaviour<Boss4>();
    // The counter and the number of balloons below the boss must agree, or the last balloon would
    // not be the one that brings it down.
    ASSERT_EQ(b->baloon, 9);
    std::vector<ShootableObject*> balloons = f.root->GetComponentsInChildren<ShootableObject>();
    ASSERT_EQ(balloons.size(), 9u);
    // Kept to show at the end that balloons do not touch the health: the boss dies of the ninth
    // one with its health still full.
    const float health = f.boss->Health;
    for (int shot = 1; shot <= 9; ++shot) {
        // Shots are counted from 1 and the balloons from 0.
        balloons[static_cast<size_t>(shot - 1)]->Shoot();
        f.a.w.Step(2);
        // Shots 1 to 5 give the light jolt, 6 to 8 the hard one and the ninth the fall. "Fall" in
        // place of "Death" shows that the usual death animation is not triggered.
        const std::string want = shot == 9 ? "Fall" : shot <= 5 ? "Damage" : "DamageHard";
        EXPECT_EQ(f.State(), want) << "shot " << shot;
        EXPECT_EQ(f.boss->isDeath, shot == 9);
        // Lets the jolt play out, so the state read after the next shot comes from that shot.
        f.a.w.Advance(0.6f);
    }
    EXPECT_EQ(f.boss->Health, health);
    // Although no health was lost, the fall counts as a full death, with one win and one kill.
    EXPECT_EQ(f.a.bus.Count("OnWin"), 1);
    EXPECT_EQ(f.a.bus.Count("OnKillEnemy"), 1);
    EXPECT_EQ(b->balloonAnimator->CurrentStateName(), "Fall");
}

TEST(Boss5, SummonedMenStandInNoGroupAndHitForOne) {
    test::BossFight f("Boss5");
    auto* b = f.Behaviour<Boss5>();
    // One man is summoned for each pose, hence the three men expected below.
    b->enemyPoses = Points(f, {{-3, 0, 8}, {3, 0, 8}, {0, 0, 10}});
    // A stop area whose group must not hear of the summoned men.
    auto* box = f.a.w.Make<StopBox>("Stop");
    auto* group = f.a.w.Make<EnemyParent>("Group");
    box->EnemyParent = group;
    group->stopBox = box;
    f.a.w.Step();
    // The count stands for one living man of the group. If the death of a summoned man were
    // charged to the group, it would drop to 0 and the area would be reported clear.
    group->enemyCount = 1;
    b->SpawnEnemies();
    f.a.w.Step();
    auto men = f.a.w.world.FindObjectsOfType<EnemyController>();
    ASSERT_EQ(men.size(), 3u);
    for (EnemyController* man : men) {
        // The men stand at the root of the scene, not below the boss or a group.
        EXPECT_EQ(man->transform().Parent(), nullptr);
        EXPECT_TRUE(man->enemyStats->yoktanVarEt);
        EXPECT_EQ(man->enemyStats->damage, 1);
        EXPECT_FALSE(man->enemyStats->canCover);
    }
    // Far more damage than a man can take, so each one dies at once and has the chance to tell the
    // group.
    for (EnemyController* man : men) man->Damage(10000.f, false);
    EXPECT_EQ(group->enemyCount, 1);
    EXPECT_EQ(f.a.bus.Count("OnEnemyAreaClear"), 0);
    // Alive, they shoot for one point each.
    b->SpawnEnemies();
    // Ends with the first hit, so 99 means that a single shot cost one point.
    for (int i = 0; i < 900 && f.a.health->playerHealth == 100; ++i) f.a.w.Step();
    EXPECT_EQ(f.a.health->playerHealth, 99);
}

TEST(Boss6, TheBlastBurnsOutOfCoverOnlyAndNotFromADeadBoss) {
    struct Case {
        bool inCover, dead;
        int health;
    };
    // The first case loses 20 points to the blast. Cover protects from it, and a dead boss does
    // not set it off at all.
    for (Case c : {Case{false, false, 80}, Case{true, false, 100}, Case{false, true, 100}}) {
        test::BossFight f("Boss6");
        auto* b = f.Behaviour<Boss6>();
        b->throwObject = {};  // no bottles: only the blast
        // Sets the two half seconds in the timing below.
        b->attackCD = 0.5f;
        for (int i = 0; i < 4; ++i) {
            Object* ring = f.a.w.Create("Ring" + std::to_string(i));
            // Rings start switched off, so an active ring can only come from the blast.
            ring->SetActive(false);
            b->blastVFX.emplace_back(ring);
        }
        f.a.player->inCover = c.inCover;
        f.Introduce();
        // Killed after the introduction, when the attack rhythm is already running, so the death
        // has to stop an attack that is on its way.
        if (c.dead) f.boss->DeathEvent(false);
        // 2 + 0.5 + 0.5 s of throws, then the blast grows in 1.25 + 0.75 s.
        f.a.w.Advance(3.f + 1.3f);
        EXPECT_EQ(b->blastVFX[0]->ActiveSelf(), !c.dead);
        EXPECT_EQ(f.a.health->playerHealth, 100);
        // Now at 5.1 s, just past the moment of the burn.
        f.a.w.Advance(0.8f);
        EXPECT_EQ(f.a.health->playerHealth, c.health) << c.inCover << c.dead;
        // At 6.7 s the blast is over and has put away all its rings.
        f.a.w.Advance(1.6f);
        for (const auto& ring : b->blastVFX) EXPECT_FALSE(ring->ActiveSelf());
    }
}

TEST(Boss8, APlateBreaksOnItsSixthHitAndIgnoresLaterOnes) {
    test::BossFight f("Boss8");
    auto plates = f.root->GetComponentsInChildren<Boss8Armor>();
    ASSERT_EQ(plates.size(), 3u);
    Boss8Armor* plate = plates[0];
    // The object under the plate stays off until the plate is gone, so it cannot be hit through
    // the armour.
    Object* beneath = plate->colliderOpen.Get();
    ASSERT_TRUE(beneath);
    EXPECT_FALSE(beneath->ActiveSelf());
    // Five hits leave the plate standing. The sixth swaps it for the object beneath and the
    // cracked pieces.
    for (int i = 0; i < 5; ++i) plate->BreakObj();
    EXPECT_TRUE(plate->GetObject()->ActiveSelf());
    plate->BreakObj();
    EXPECT_FALSE(plate->GetObject()->ActiveSelf());
    EXPECT_TRUE(beneath->ActiveSelf());
    EXPECT_TRUE(plate->crackedObj->ActiveSelf());
    plate->BreakObj();
    // The seventh hit is not counted. The boss must hear of each plate once, or it would reach its
    // next phase with armour left.
    EXPECT_EQ(plate->ShootCount, 6);
    EXPECT_EQ(f.Behaviour<Boss8>()->armorCount, 1);
}

TEST(Boss8, TheThirdPlateSendsItWalkingIntoTheEarthquakePhase) {
    test::BossFight f("Boss8");
    auto* b = f.Behaviour<Boss8>();
    Object* go = f.a.w.Create("GoPose");
    go->transform().SetPosition({0, 0, 12});
    // The spot the boss walks to once its armour is gone.
    b->goPose = go;
    f.Introduce();
    // Three plates with six hits each. The list is made once, before the loop begins, so plates
    // that switch themselves off on the way do not disturb it.
    for (Boss8Armor* plate : f.root->GetComponentsInChildren<Boss8Armor>())
        for (int i = 0; i < 6; ++i) plate->BreakObj();
    EXPECT_TRUE(b->NoArmor);
    EXPECT_EQ(b->armorCount, 3);
    f.a.w.Step(2);
    EXPECT_EQ(f.State(), "Walk");
    // The fight begins at z = 20, the fixture's default, and the goal lies at z = 12, so the boss
    // has to cover 8 units in this time.
    f.a.w.Advance(4.1f);
    EXPECT_NEAR(glm::length(f.root->transform().Position() - go->transform().Position()), 0.f,
                0.05f);
    // The stamp comes after the cooldown and opens the crack.
    for (int i = 0; i < 600 && f.State() != "Attack2"; ++i) f.a.w.Step();
    EXPECT_EQ(f.State(), "Attack2");
    // The crack opens part way through the stamp, not when the state begins.
    f.a.w.Advance(1.3f);
    EXPECT_FALSE(b->crackControll->_cracks.empty());
}

TEST(Boss8, TheCoverBlastBreaksABreakableCoverOrCostsTwentyAndNothingWithoutOne) {
    struct Case {
        bool breakable, inCover;
        int health, phase;
    };
    // In cover the blast moves the cover from phase 1 to 2 and spares the player. Out of cover the
    // cover stays in phase 1 and the player pays 20. With no breakable cover neither happens, and
    // the phase of 0 is not looked at.
    for (Case c :
         {Case{true, true, 100, 2}, Case{true, false, 80, 1}, Case{false, false, 100, 0}}) {
        test::BossFight f("Boss8");
        BreakableCover* cover = nullptr;
        if (c.breakable) {
            cover = f.a.w.Make<BreakableCover>("Cover");
            f.a.player->breakableCover = cover;
        }
        f.a.player->inCover = c.inCover;
        // Called directly, without an introduction, so the outcome depends only on the player's
        // cover.
        f.Behaviour<Boss8>()->Attack();
        EXPECT_EQ(f.a.health->playerHealth, c.health);
        if (cover) {
            EXPECT_EQ(cover->currentPhase, c.phase);
        }
    }
}

TEST(Boss1, ThrowsBottlesAtThePlayerAndEnragesOnceBelowItsThreshold) {
    test::BossFight f("Boss1");
    auto* b = f.Behaviour<Boss1>();
    f.Introduce();
    int bottles = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        f.a.w.Step();
        // Bottles disappear again after use, so the largest number seen in one frame is kept, not
        // the number left at the end.
        bottles =
            std::max(bottles, static_cast<int>(f.a.w.world.FindObjectsOfType<Molotof>().size()));
    }
    EXPECT_GE(bottles, 1);
    EXPECT_LT(f.a.health->playerHealth, 100);
    EXPECT_TRUE(b->firstThrow);
    EXPECT_FALSE(b->stopThrow);  // no throw lesson in the level: the rhythm goes on
    // Takes a boss with full health to one point below its threshold. With a maximum of 1000 and a
    // threshold of 0.5 this is 501 damage, leaving 499.
    f.boss->Damage(f.boss->maxHealth * (1.f - b->healthThreshold) + 1.f, false);
    EXPECT_TRUE(b->isEnraged);
    EXPECT_EQ(b->attackCD, Boss1::kEnragedAttackCD);
    EXPECT_TRUE(f.boss->Anim()->GetBool("Angry"));
}

// With the throw lesson in the level, the first bottle halts in the air and the rhythm waits
// for the lesson; its end starts the rhythm again, and the lesson is taught once.
TEST(Boss1, TheFirstBottleHandsOverToTheThrowLessonOnce) {
    for (bool taught : {false, true}) {
        SCOPED_TRACE(taught ? "taught before" : "first time");
        test::BossFight f("Boss1");
        auto* b = f.Behaviour<Boss1>();
        Object* lessonObject = f.a.w.Create("ThrowLesson");
        auto* lesson = lessonObject->AddComponent<ThrowObjTutorial>();
        // The events are wired by component and method name: the lesson hands the throws back
        // through ResumeThrow and restarts the rhythm through StartFight. If either method is
        // renamed, these strings must follow.
        lesson->onThrowResumed.actions.push_back({f.root, "Boss1", "ResumeThrow", {}});
        lesson->onLessonEnd.actions.push_back({f.root, "Boss1", "StartFight", {}});
        // Stored before the introduction, so the lesson counts as done by the time the first
        // bottle flies.
        if (taught) PrefsStore::SetInt("TutorialDoneThrowLesson", 1);
        f.Introduce();
        int bottles = 0;
        bool halted = false;
        for (int i = 0; i < 60 * 12; ++i) {
            f.a.w.Step();
            // stopThrow is cleared again when the lesson ends, so the loop has to remember that it
            // was set at some point.
            halted = halted || b->stopThrow;
            bottles = std::max(bottles,
                               static_cast<int>(f.a.w.world.FindObjectsOfType<Molotof>().size()));
        }
        // The bottle halts only for a player who has not had the lesson. In both runs the boss is
        // throwing freely again at the end.
        EXPECT_EQ(halted, !taught);
        EXPECT_FALSE(b->stopThrow) << "the lesson gave the throws back";
        EXPECT_FALSE(lesson->Running());
        EXPECT_TRUE(lesson->Taught());
        EXPECT_GE(bottles, 1);
        // The stored settings outlive the fight. Without the reset, the lesson taught in the first
        // run would carry over to whatever runs next.
        PrefsStore::ResetForTests();
    }
}

}  // namespace
