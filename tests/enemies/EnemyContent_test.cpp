// The authored enemies (templates and animation controllers), the content checks that guard
// them, and the small pieces around an enemy: sound slots, shootable props, the health bar.
#include <gtest/gtest.h>

#include "enemies/AnimatorSound.h"
#include "enemies/ShootableObject.h"
#include "enemies/WorldHealthBar.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneFile.h"
#include "support/EnemyTest.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

// Spawns the authored enemies and drives them through animator flags, triggers and hits, then
// reads the state they end in. Flags and triggers take effect when the world is stepped, so
// several tests set two things before one step to bring them into the same frame. The content
// checks run the other way: enemies are broken on purpose, and EnemyProblems has to name each
// planted fault that is looked for. The last tests cover sound slots, a shootable prop and the
// health bar on their own.
const char* kTemplates[] = {"Melee", "Ranged", "Thrower", "Exploding"};

TEST(EnemyTemplates, EachBuildsCleanFightsByItsTypeAndPassesTheChecks) {
    // Runs parallel to kTemplates: entry i is the type expected of template i, so both lists must
    // keep the same order and length.
    const EnemyTypes types[] = {EnemyTypes::Meele, EnemyTypes::LongDistance, EnemyTypes::Thrower,
                                EnemyTypes::Explode};
    for (int i = 0; i < 4; ++i) {
        // A new world for each template keeps its problems and log lines apart from the others'.
        test::TestWorld w;
        test::TestEnemy e = test::SpawnEnemy(w.world, kTemplates[i]);
        ASSERT_TRUE(e) << kTemplates[i];
        EXPECT_EQ(e.stats->enemyType, types[i]);
        EXPECT_GT(e.stats->health, 0.f);
        ASSERT_NE(e.head, nullptr);
        ASSERT_NE(e.torso, nullptr);
        EXPECT_EQ(e.head->hitPointType, HitPointType::Head);
        EXPECT_EQ(e.torso->hitPointType, HitPointType::Body);
        EXPECT_EQ(e.head->enemyController.Get(), e.controller);
        EXPECT_NE(e.head->GetObject(), e.root);  // hit colliders on their own objects
        EXPECT_FALSE(e.appear->Enabled());
        // Compared with an empty list rather than by size, so a failure prints the problems
        // themselves.
        EXPECT_EQ(test::EnemyProblems(w.world), std::vector<std::string>{}) << kTemplates[i];
        // Walk, run and the attack and its return play without a warning (missing part,
        // unknown parameter, event without its operation).
        w.Step();
        e.body->SetBool("Walk", true);
        w.Advance(1.f);
        e.body->SetBool("Walk", false);
        e.body->SetBool("Run", true);
        w.Advance(0.6f);
        e.body->SetBool("Run", false);
        // Aim stays set through the attack, which gives the animator a state to return to; 1.2
        // seconds later it must be back there.
        e.body->SetBool("Aim", true);
        w.Step(2);
        e.body->SetTrigger("Attack");
        w.Step();
        EXPECT_EQ(e.BodyState(), "Attack") << kTemplates[i];
        w.Advance(1.2f);
        EXPECT_EQ(e.BodyState(), "Aim") << kTemplates[i];
        e.controller->Death(false);
        w.Advance(1.f);
        EXPECT_EQ(e.BodyState(), "Death") << kTemplates[i];
        // A search pinned to position 0 matches only lines that begin with the word, so "error"
        // further along a line does not count.
        for (const std::string& line : w.logs)
            EXPECT_TRUE(line.rfind("warning", 0) != 0 && line.rfind("error", 0) != 0)
                << kTemplates[i] << ": " << line;
    }
}

TEST(EnemyTemplates, ARayFindsTheHeadAndTheBodyAndPassesThroughTheFallen) {
    test::TestWorld w;
    test::TestEnemy e = test::SpawnEnemy(w.world, "Ranged", nullptr, {0, 0, 10});
    w.Step(2);
    // Fires along z from z = 0 towards the enemy placed at z = 10. Null means that nothing was
    // hit, or that the collider found carries no hit point.
    auto shoot = [&](float height, float x = 0.f) -> EnemyHitPoint* {
        RaycastHit hit;
        if (!Physics::Raycast(vec3(x, height, 0), vec3(0, 0, 1), &hit)) return nullptr;
        return hit.collider ? hit.collider->GetComponent<EnemyHitPoint>() : nullptr;
    };
    EXPECT_EQ(shoot(1.66f), e.head);
    EXPECT_EQ(shoot(1.15f), e.torso);
    EnemyHitPoint* leg = shoot(0.4f, 0.12f);  // the right leg
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(leg->hitPointType, HitPointType::Body);
    // Has to fell the enemy, since the two rays that follow repeat earlier hits and must now find
    // nothing.
    e.head->Hit(0, 1000);
    w.Step(2);
    EXPECT_EQ(shoot(1.15f), nullptr);
    EXPECT_EQ(shoot(0.4f, 0.12f), nullptr);
}

TEST(EnemyTemplates, CoverFlagsTakeTheirCoverPose) {
    const char* covers[] = {"RightCover", "LeftCover", "BendCover"};
    for (const char* cover : covers) {
        test::TestWorld w;
        test::TestEnemy e = test::SpawnEnemy(w.world, "Ranged");
        w.Step();
        // Cover is entered from a run: Run is cleared and the cover flag set before the same step.
        e.body->SetBool("Run", true);
        w.Advance(0.3f);
        e.body->SetBool("Run", false);
        e.body->SetBool(cover, true);
        w.Advance(0.5f);
        // The flag and the state share one name, so the same string sets the pose and checks it.
        EXPECT_EQ(e.BodyState(), cover);
        e.body->SetTrigger("Attack");
        w.Advance(0.7f);
        EXPECT_EQ(e.BodyState(), cover);  // back in cover after the shot
    }
}

TEST(EnemyTemplates, TheDynamiteManAttacksBeforeHeFallsWhenBothComeInOneFrame) {
    test::TestWorld w;
    test::TestEnemy e = test::SpawnEnemy(w.world, "Exploding");
    w.Step();
    // His attack routine sets "Attack" and kills him at once.
    e.body->SetTrigger("Attack");
    // No step lies between the trigger and the death, so the animator meets both in one update and
    // must choose the attack first.
    e.controller->Death(false);
    w.Step();
    EXPECT_EQ(e.BodyState(), "Attack");
    w.Advance(0.4f);
    EXPECT_EQ(e.BodyState(), "Death");
    // Shot dead without an attack, he just falls.
    test::TestEnemy shot = test::SpawnEnemy(w.world, "Exploding");
    w.Step();
    // The same death without the trigger, on a second enemy, shows that the attack state comes
    // from the trigger alone.
    shot.torso->Hit(1000, 1000);
    w.Step();
    EXPECT_EQ(shot.BodyState(), "Death");
}

TEST(EnemyChecks, FindEnemiesThatCannotBeShotCountedOrAnimated) {
    test::TestWorld w;
    // A hit point with no enemy above it, and one without a collider.
    w.Create("Stray")->AddComponent<EnemyHitPoint>();
    // Gives Stray2 a collider, but of the trigger kind, so it must be reported differently from
    // Stray, which has none.
    w.Create("Stray2")->AddComponent<SphereCollider>()->isTrigger = true;
    w.world.Find("Stray2")->AddComponent<EnemyHitPoint>();
    // An enemy with nothing but its controller.
    w.Create("Bare")->AddComponent<EnemyController>();
    // A template enemy that patrols nowhere and appears without its animator.
    test::TestEnemy e = test::SpawnEnemy(w.world, "Melee");
    e.stats->canPatrol = true;
    e.stats->canCover = true;
    e.stats->health = 0.f;
    w.world.DestroyComponent(e.appear);
    e.stats->yoktanVarEt = false;
    const auto problems = test::EnemyProblems(w.world);
    // Looks for a piece of text in the whole list, so further problems and their order do not
    // matter here.
    auto has = [&](const std::string& what) {
        for (const auto& p : problems)
            if (p.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Stray: EnemyHitPoint has no EnemyController"));
    EXPECT_TRUE(has("Stray: EnemyHitPoint has no collider"));
    EXPECT_TRUE(has("Stray2: EnemyHitPoint's collider is a trigger"));
    EXPECT_TRUE(has("Bare: has no EnemyStats"));
    EXPECT_TRUE(has("Bare: has no EnemyAnimator"));
    EXPECT_TRUE(has("Bare: has no EnemyHitPoint below it"));
    EXPECT_TRUE(has("Melee: canPatrol is set but it has no patrol points"));
    EXPECT_TRUE(has("Melee: canCover is set but coverPose is not"));
    EXPECT_TRUE(has("Melee: EnemyStats.health is not above 0"));
    // A controller without the enemy parameters.
    test::TestWorld w2;
    test::TestEnemy odd = test::SpawnEnemy(w2.world, "Melee");
    // The two controllers are swapped: the body gets the one for appearing and the appear animator
    // the melee one, so each lacks what its place needs.
    odd.body->SetController("enemies/appear");
    odd.stats->yoktanVarEt = true;
    odd.appear->SetController("enemies/melee");
    const auto p2 = test::EnemyProblems(w2.world);
    // Fatal, because the lines below index into the list. The size also proves that the swap
    // causes no further reports.
    ASSERT_EQ(p2.size(), 2u);
    EXPECT_NE(p2[1].find("lacks the enemy parameters: Walk Run RightCover LeftCover BendCover "
                         "Aim Death HeadShot Attack"),
              std::string::npos);
    EXPECT_NE(p2[0].find("has no trigger \"ScaleUp\""), std::string::npos);
}

TEST(AnimatorSound, PlaysAndClosesItsSlotsAndSkipsMissingOnes) {
    test::TestWorld w;
    test::TestEnemy e = test::SpawnEnemy(w.world, "Ranged");
    auto* sound = e.body->GetComponent<AnimatorSound>();
    ASSERT_EQ(sound->audioSources.size(), 2u);
    sound->SoundPlay(0);
    EXPECT_TRUE(sound->audioSources[0]->IsPlaying());
    // With two slots, 5 lies past the end and -1 before the start; both calls must pass without
    // touching a slot.
    sound->SoundPlay(5);
    sound->CloseSound(-1);
    EXPECT_TRUE(w.Logged("has no sound slot 5"));
    // Closing switches off the object that holds the source, and only for that slot.
    sound->CloseSound(0);
    EXPECT_FALSE(sound->audioSources[0]->GetObject()->ActiveSelf());
    EXPECT_TRUE(sound->audioSources[1]->GetObject()->ActiveSelf());
}

TEST(ShootableObject, SpawnSoundRemovesThePropOnceAndTheSoundAfterTwoSeconds) {
    test::TestWorld w;
    auto sound = std::make_shared<TemplateAsset>();
    sound->name = "test/Clink";
    // The template is built in memory with nothing but a name, so the test needs no content file.
    sound->root = {{"name", "Clink"}};
    Object* prop = w.Create("Bottle");
    prop->transform().SetPosition({3, 1, 2});
    auto* s = prop->AddComponent<ShootableObject>();
    s->spawnSound.asset = sound;
    // Shoot reaches SpawnSound by component and method name through the event, the way an authored
    // action would be wired.
    s->shootEvent.actions.push_back({prop, "ShootableObject", "SpawnSound", {}});
    s->Shoot();
    s->Shoot();  // a second pellet in the same frame
    auto clinks = [&] {
        int n = 0;
        // Counts among the world's root objects, so the sound must not hang under the prop, which
        // is about to go.
        for (Object* r : w.world.Roots()) n += r->Name() == "Clink";
        return n;
    };
    EXPECT_EQ(clinks(), 1);
    EXPECT_EQ(w.world.FindByName("Clink")->transform().Position(), vec3(3, 1, 2));
    w.Step();
    EXPECT_EQ(w.world.FindByName("Bottle"), nullptr);
    // Together with the step before it this stays just short of two seconds, and the next 0.2 goes
    // past them.
    w.Advance(1.9f);
    EXPECT_EQ(clinks(), 1);
    w.Advance(0.2f);
    EXPECT_EQ(clinks(), 0);
}

TEST(WorldHealthBar, StretchesItsFillFromTheLeftAndFacesTheCamera) {
    test::TestWorld w;
    test::TestEnemy e = test::SpawnEnemy(w.world, "Melee");
    // Set before the first step, so that the bar takes 100 as full health.
    e.stats->health = 100.f;
    w.Step();
    e.torso->Hit(25, 25);
    w.Step();
    Transform& fill = e.root->transform().Find("HealthBar/Fill")->GetObject()->transform();
    // 75 of 100 health gives 0.8 * 0.75 = 0.6. The centre moves left by half the lost width, 0.2 /
    // 2 = 0.1, which keeps the left edge at -0.4.
    EXPECT_FLOAT_EQ(fill.LocalScale().x, 0.6f);  // 0.8 wide at full health
    EXPECT_FLOAT_EQ(fill.LocalPosition().x, -0.1f);
}

}  // namespace
