// The boss framework: the stop, the introduction, hits, death into a win or an ending
// cut-scene, the music, and the dynamite's blast on a boss.
#include <gtest/gtest.h>

#include "BossFixture.h"
#include "bosses/BossHitPoint.h"
#include "bosses/BossStopPoint.h"
#include "core/EventManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/PlayerMovement.h"
#include "weapons/ExplosiveDynamite.h"

using namespace platform;

namespace {

// Returns the first hit point of the given type below the boss's root, or null if there is none.
// The tests use the result without checking it, so a boss template that lacks a head or a body
// point would crash them instead of failing an assertion.
BossHitPoint* HitPoint(const test::BossFight& f, HitPointType type) {
    for (BossHitPoint* hp : f.root->GetComponentsInChildren<BossHitPoint>())
        if (hp->hitPointType == type) return hp;
    return nullptr;
}

TEST(BossHits, HeadAndBodyTakeTheirOwnDamageAndOnlyTheHeadCountsAsAHeadShot) {
    test::BossFight f("Boss1");
    ASSERT_TRUE(f.boss);
    const float max = f.boss->maxHealth;
    ASSERT_EQ(max, f.boss->Health);
    // Hit is given both amounts, and the type of the hit point decides which one counts: the body
    // takes the first, 30.
    HitPoint(f, HitPointType::Body)->Hit(30.f, 90.f);
    EXPECT_FLOAT_EQ(f.boss->Health, max - 30.f);
    EXPECT_EQ(f.a.bus.Count("OnHeadShot"), 0);
    // The head takes the second amount. Together with the body hit that is 30 + 90 = 120 off the
    // maximum, and only this hit raises the head shot.
    HitPoint(f, HitPointType::Head)->Hit(30.f, 90.f);
    EXPECT_FLOAT_EQ(f.boss->Health, max - 120.f);
    EXPECT_EQ(f.a.bus.Count("OnHeadShot"), 1);
    EXPECT_FALSE(f.boss->isDeath);
    EXPECT_NEAR(f.fill->FillAmount(), (max - 120.f) / max, 1e-5f);
    EXPECT_EQ(f.a.bus.Count("OnWin"), 0);
}

TEST(BossDeath, KillsOnceWinsOnceAndIgnoresEveryLaterHit) {
    test::BossFight f("Boss1");
    // The introduction is not run here, so the bar and the music are switched on by hand.
    // Otherwise the checks below could not show that death turns them off.
    f.bar->SetActive(true);
    f.bossMusic->SetActive(true);
    HitPoint(f, HitPointType::Head)->Hit(1.f, f.boss->Health + 500.f);  // overkill
    EXPECT_TRUE(f.boss->isDeath);
    EXPECT_LT(f.boss->Health, 0.f);
    EXPECT_EQ(f.fill->FillAmount(), 0.f);  // shows as empty
    EXPECT_FALSE(f.bar->ActiveSelf());
    EXPECT_FALSE(f.bossMusic->ActiveSelf());
    EXPECT_EQ(f.a.bus.Count("OnWin"), 1);
    EXPECT_EQ(f.a.bus.Count("OnKillEnemy"), 1);
    EXPECT_EQ(f.a.bus.Count("OnHeadShot"), 1);
    // Hits after death, and a boss's own death path, change nothing.
    HitPoint(f, HitPointType::Head)->Hit(10.f, 10.f);
    f.boss->DeathEvent(true);
    f.boss->Damage(50.f, false);
    EXPECT_EQ(f.a.bus.Count("OnHeadShot"), 1);
    EXPECT_EQ(f.a.bus.Count("OnWin"), 1);
    EXPECT_EQ(f.a.bus.Count("OnKillEnemy"), 1);
    // Gives the animator some frames to pass through its transition before its state is read.
    f.a.w.Step(30);
    EXPECT_EQ(f.State(), "Death");
}

TEST(BossDeath, WithAnEndingCutSceneItDoesNotWinButStillCountsTheKill) {
    test::BossFight f("Boss1");
    f.boss->haveTimeline = true;
    // The event is due 0.5 s after the death. The test looks at 0.4 s, when the cut-scene must
    // still be off, and again at 0.4 + 0.2 = 0.6 s.
    f.boss->timelineTime = 0.5f;
    Object* cutScene = f.a.w.Create("CutScene");
    cutScene->SetActive(false);
    f.boss->timelineEvent.actions.push_back({cutScene, "", "SetActive", Value(true)});
    // Damage of exactly the remaining health leaves 0, and 0 already counts as dead.
    f.boss->Damage(f.boss->Health, false);
    EXPECT_EQ(f.a.bus.Count("OnKillEnemy"), 1);
    // Play is blocked as soon as the boss dies, before the cut-scene begins.
    EXPECT_FALSE(f.game->isGamePlayable);
    f.a.w.Advance(0.4f);
    EXPECT_FALSE(cutScene->ActiveSelf());
    f.a.w.Advance(0.2f);
    EXPECT_TRUE(cutScene->ActiveSelf());
    EXPECT_EQ(f.a.bus.Count("OnWin"), 0);
}

TEST(BossIntroduction, BlocksPlayThenStartsTheFightWithItsMusic) {
    for (bool keepLevelMusic : {false, true}) {
        test::BossFight f("Boss1");
        f.boss->dontCloseMusic = keepLevelMusic;
        Object* camera = f.boss->cameraForBoss.Get();
        ASSERT_TRUE(camera);
        // Raised by hand in place of a stop point; this event alone starts the introduction.
        EventManager::OnBossAreaEnter.Raise();
        EXPECT_FALSE(f.game->isGamePlayable);
        EXPECT_TRUE(camera->ActiveSelf());
        EXPECT_EQ(f.levelMusic->ActiveSelf(), keepLevelMusic);
        EXPECT_EQ(f.a.bus.Count("AimClose"), 1);
        // The introduction is walked through in three parts: about a second until the taunt, then
        // tauntTime, then one more second until the fight starts. The checks between them pin what
        // has changed by each moment, so a changed delay in the sequence shows up here.
        f.a.w.Advance(1.05f);  // the taunt
        EXPECT_TRUE(f.bar->ActiveSelf());
        f.a.w.Advance(f.boss->tauntTime);
        EXPECT_FALSE(camera->ActiveSelf());
        EXPECT_EQ(f.a.bus.Count("BossFightStart"), 0);
        f.a.w.Advance(1.0f);
        EXPECT_EQ(f.a.bus.Count("BossFightStart"), 1) << keepLevelMusic;
        EXPECT_TRUE(f.game->isGamePlayable);
        EXPECT_EQ(f.a.bus.Count("AimOpen"), 1);
        // The two tracks exclude each other: with dontCloseMusic set the level music plays on and
        // the boss music stays off, otherwise the boss music takes over.
        EXPECT_EQ(f.bossMusic->ActiveSelf(), !keepLevelMusic);
        EXPECT_EQ(f.levelMusic->ActiveSelf(), keepLevelMusic);
        // The boss music is off at death either way.
        f.bossMusic->SetActive(true);
        // The music was switched on just above, so this holds even when the fight itself never
        // started it.
        f.boss->Damage(f.boss->Health, false);
        EXPECT_FALSE(f.bossMusic->ActiveSelf());
    }
}

TEST(BossStop, OnlyTheCharactersBodyStopsThereAndOnlyOnce) {
    test::BossFight f("Boss1");
    Object* stopObj = f.a.w.Create("BossStop");
    stopObj->transform().SetPosition({0, 1, 0});
    auto* box = stopObj->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 3, 1};
    stopObj->AddComponent<BossStopPoint>();
    // A stray body first.
    Object* crate = f.a.w.Create("Crate");
    crate->transform().SetPosition({0, 1, -3});
    crate->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* crateBody = crate->AddComponent<Rigidbody>();
    crateBody->useGravity = false;
    // At 6 units per second the crate covers 4.8 units in the 0.8 s below, from z = -3 to about
    // 1.8, so it passes right through the box at z = 0.
    crateBody->SetVelocity({0, 0, 6});
    // The character walks in behind it.
    f.a.character->AddComponent<PlayerMovement>();
    auto* body = f.a.character->AddComponent<Rigidbody>();
    // A kinematic body is not pushed by the physics, so the loop below can place the character
    // step by step through its transform.
    body->isKinematic = true;
    f.a.character->transform().SetPosition({0, 1, -6});
    f.a.bus.Clear();
    f.a.w.Advance(0.8f);
    EXPECT_EQ(f.a.bus.Count("OnBossAreaEnter"), 0);
    // Walks from z = -6 to -6 + 59 * 0.2 = 5.8, in through the box and out on the far side.
    for (int i = 0; i < 60; ++i) {
        f.a.character->transform().SetPosition({0, 1, -6 + i * 0.2f});
        f.a.w.Step();
    }
    // The order matters as well as the counts: the ordinary stop is announced before the boss
    // area.
    EXPECT_EQ(f.a.bus.Names()[0], "OnPlayerInStopArea");
    EXPECT_EQ(f.a.bus.Count("OnPlayerInStopArea"), 1);
    EXPECT_EQ(f.a.bus.Count("OnBossAreaEnter"), 1);
    // The stop disables its own trigger once used.
    EXPECT_FALSE(box->Enabled());
}

TEST(BossDynamite, CostsAHundredForEachColliderOfTheBossObjectInTheBlast) {
    test::BossFight f("Boss1", {0, 0, 3});
    // A second collider on the boss's own object; its hit colliders below do not count.
    f.root->AddComponent<SphereCollider>()->isTrigger = true;
    f.a.w.Step();
    const float before = f.boss->Health;
    // The stick is placed one unit above the boss's position and set off directly, so neither a
    // throw nor a fuse plays a part in the result.
    Object* stick =
        f.a.w.world.Instantiate("throwables/DynamiteStick", {0, 1, 3}, quat(1, 0, 0, 0));
    ASSERT_TRUE(stick);
    stick->GetComponent<ExplosiveDynamite>()->Explode();
    // Two colliders sit on the boss's own object, one from its template and the one added above,
    // so the damage is counted twice.
    EXPECT_FLOAT_EQ(f.boss->Health, before - 2 * ExplosiveDynamite::kBossDamage);
}

}  // namespace
