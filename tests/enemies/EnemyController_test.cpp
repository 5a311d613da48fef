// An enemy's hits and deaths, driven the way the shooting code and explosions drive them.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "enemies/EnemyController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "support/BusRecorder.h"
#include "support/EnemyTest.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

// Drives one enemy by calling Hit, Death, BombDeath, ShootNotify and DetectPlayer directly, then
// reads the recorded events, the flags, the meshes and the animator states. Fixture builds a world
// with a single enemy, sets its health and runs one step, so start-up is over before a test acts.
// Events, health and flags can be checked right after a call, but animator states and timed
// effects need a Step or an Advance first. Tests that need patrol points or a bare enemy build
// their own world, because those settings must be in place before the first step.
struct Fixture {
    test::TestWorld w;
    test::BusRecorder bus;
    test::TestEnemy enemy;
    explicit Fixture(const std::string& kind = "Melee", float health = 100.f) {
        enemy = test::SpawnEnemy(w.world, kind);
        // Health has to be set before the step: the tests expect enemyHealth and the bar's fill to
        // be measured from this value once start-up has run.
        enemy.stats->health = health;
        w.Step();  // start-up
    }
    EnemyController& c() { return *enemy.controller; }
    // The path must lead to an existing child, because the result of Find is used unchecked.
    Object* Part(const char* path) { return enemy.root->transform().Find(path)->GetObject(); }
    Renderer* Mesh(const char* path) { return Part(path)->GetComponent<Renderer>(); }
    // Counts the parts that can still be struck: a lethal shot must bring this to 0, a bomb death
    // must not. A hit point needs a Collider beside it, as the lookup is not checked for null.
    int EnabledHitColliders() {
        int n = 0;
        for (auto* hp : enemy.root->GetComponentsInChildren<EnemyHitPoint>(true))
            if (hp->GetComponent<Collider>()->Enabled()) ++n;
        return n;
    }
};

// Compares channel by channel and leaves alpha out; a difference of exactly eps already counts as
// too far.
bool Near(const Color& a, const Color& b, float eps = 0.02f) {
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps;
}

TEST(EnemyController, HeadHitThatDoesNotKillRaisesHeadShotShowsTheBarAndFlashes) {
    Fixture f("Melee", 100.f);
    Renderer* torso = f.Mesh("Model/Body/Torso");
    const Color shirt = torso->GetColor();
    EXPECT_FALSE(f.c().healthBar->ActiveSelf());  // hidden until the first hit
    // A head takes the second number, a body the first: 100 - 60 leaves 40, so the bar fills to
    // 0.4. With the body's 30 it would be 70.
    f.enemy.head->Hit(30, 60);
    EXPECT_EQ(f.bus.Names(), std::vector<std::string>{"OnHeadShot"});
    EXPECT_FLOAT_EQ(f.c().enemyHealth, 40.f);
    EXPECT_TRUE(f.c().healthBar->ActiveSelf());
    EXPECT_FLOAT_EQ(f.c().healtBarFill->fillAmount, 0.4f);
    EXPECT_TRUE(f.Mesh("Model/Body/Head")->Enabled());
    // The flash reaches the hit colour (over the shirt's own colour) and comes back.
    f.w.Advance(0.12f);
    // The hit colour multiplies the shirt channel by channel, so the expected peak depends on the
    // mesh's own colour.
    const Color red{shirt.r * f.c().hitColor.r, shirt.g * f.c().hitColor.g,
                    shirt.b * f.c().hitColor.b};
    // The tolerance is wider than the default 0.02 because the flash is still moving when it is
    // sampled.
    EXPECT_TRUE(Near(torso->GetColor(), red, 0.05f));
    f.w.Advance(0.3f);
    EXPECT_TRUE(Near(torso->GetColor(), shirt));
    EXPECT_FALSE(f.c().isDeath);
}

TEST(EnemyController, LethalHeadHitHidesTheHeadPlaysHeadShotAndKillsBeforeTheHeadShot) {
    Fixture f("Ranged", 50.f);  // the gunslinger's bandana is its second head mesh
    // Only the head's 60 kills here, since the body's 10 would leave 40. The result is clamped: 50
    // - 60 reads as 0, not -10.
    f.enemy.head->Hit(10, 60);
    // The kill is raised from within the damage, before the hit reports its head shot, so
    // listeners get the two in this order.
    EXPECT_EQ(f.bus.Names(), (std::vector<std::string>{"OnKillEnemy", "OnHeadShot"}));
    EXPECT_TRUE(f.c().isDeath);
    EXPECT_FLOAT_EQ(f.c().enemyHealth, 0.f);
    EXPECT_FALSE(f.c().head->Enabled());
    EXPECT_FALSE(f.c().head2->Enabled());
    EXPECT_FALSE(f.c().healthBar->ActiveSelf());
    EXPECT_FLOAT_EQ(f.c().healtBarFill->fillAmount, 0.f);
    EXPECT_EQ(f.EnabledHitColliders(), 0);
    // The animator changes state only when the world steps, so the state is read after one.
    f.w.Step();
    EXPECT_EQ(f.enemy.BodyState(), "HeadShot");
}

TEST(EnemyController, LethalBodyHitPlaysDeathAndLeavesTheHeadOn) {
    Fixture f("Melee", 50.f);
    f.enemy.torso->Hit(60, 500);
    EXPECT_EQ(f.bus.Names(), std::vector<std::string>{"OnKillEnemy"});
    EXPECT_TRUE(f.c().head->Enabled());
    f.w.Step();
    EXPECT_EQ(f.enemy.BodyState(), "Death");
    f.w.Advance(1.f);
    EXPECT_EQ(f.enemy.BodyState(), "Death");  // the body stays down
    EXPECT_TRUE(f.enemy.root->ActiveSelf());
}

TEST(EnemyController, SniperHitKillsUpToAThousandHealthOnAnyPart) {
    // The limit is a plain subtraction: 1000 - 1000 is 0 and kills, while 1000.5 - 1000 leaves 0.5
    // and the enemy lives.
    struct Case {
        float health;
        bool head;
        bool dies;
    } cases[] = {
        {1000.f, false, true}, {1000.f, true, true}, {1000.5f, false, false}, {1.f, true, true}};
    for (const Case& c : cases) {
        Fixture f("Melee", c.health);
        (c.head ? f.enemy.head : f.enemy.torso)->Hit(1000, 1000);
        EXPECT_EQ(f.c().isDeath, c.dies) << c.health << (c.head ? " head" : " body");
        // The head shot depends on the part struck alone; the lethal head hits raise it too.
        EXPECT_EQ(f.bus.Count("OnHeadShot"), c.head ? 1 : 0);
    }
}

TEST(EnemyController, SecondHitInTheSameFrameOnADyingEnemyIsIgnored) {
    Fixture f("Melee", 50.f);
    f.enemy.torso->Hit(60, 60);
    // No step runs between the two hits, and Hit is called directly, so switched-off colliders
    // cannot stop the second one. The dying enemy itself must refuse it, or OnHeadShot would be
    // raised and the head hidden.
    f.enemy.head->Hit(60, 60);  // a second pellet of the same blast
    f.w.Step();
    EXPECT_EQ(f.bus.Names(), std::vector<std::string>{"OnKillEnemy"});
    EXPECT_TRUE(f.c().head->Enabled());
    EXPECT_EQ(f.enemy.BodyState(), "Death");
}

TEST(EnemyController, BombDeathAfterAShotAndAShotAfterABombDeathChangeNothing) {
    {
        Fixture f("Melee", 50.f);
        f.enemy.torso->Hit(60, 60);
        // The shot came first and keeps its result: the body stays visible for its death animation
        // and no explosion effect appears.
        f.c().BombDeath();
        EXPECT_TRUE(f.c().allMesh->ActiveSelf());
        EXPECT_FALSE(f.c().bombVFX->ActiveSelf());
        EXPECT_EQ(f.bus.Count("OnKillEnemy"), 1);
    }
    {
        Fixture f("Melee", 50.f);
        f.c().BombDeath();
        EXPECT_TRUE(f.c().isDeath);
        EXPECT_FALSE(f.c().allMesh->ActiveSelf());
        EXPECT_TRUE(f.c().bombVFX->ActiveSelf());
        // No kill is reported, and the body's colliders are left as they were.
        EXPECT_EQ(f.bus.Count("OnKillEnemy"), 0);
        EXPECT_GT(f.EnabledHitColliders(), 0);
        // The colliders are still on after a bomb death, so later shots can reach the body;
        // isDeath is what has to turn away all three calls.
        f.enemy.head->Hit(60, 60);
        f.c().Death(true);
        f.c().BombDeath();
        EXPECT_TRUE(f.bus.Names().empty());
        EXPECT_TRUE(f.c().head->Enabled());
        // The step gives a wrongly started death animation the chance to show up before the state
        // is read.
        f.w.Step();
        EXPECT_EQ(f.enemy.BodyState(), "Idle");  // no death animation
    }
}

TEST(EnemyController, DeadEnemyIgnoresHitsAndDetection) {
    Fixture f("Melee", 50.f);
    f.enemy.torso->Hit(60, 60);
    // Drops the OnKillEnemy of the lethal hit, so that an empty list below means nothing new was
    // raised.
    f.bus.Clear();
    f.enemy.head->Hit(10, 10);
    // Goes past the hit point, so the controller's own entry is covered as well.
    f.c().Damage(10, true);
    EXPECT_TRUE(f.bus.Names().empty());
    EXPECT_FLOAT_EQ(f.c().enemyHealth, 0.f);
    // The group wakes everyone in it when the player arrives: a body does not rise to fight.
    f.enemy.detecting->DetectPlayer();
    EXPECT_FALSE(f.enemy.combat->isAttacking);
}

// Every kind of enemy: a body hit thuds, a head hit cracks, and a body does not answer.
TEST(EnemyController, HitsOnTheBodyAndTheHeadSoundDifferentlyUntilTheEnemyIsDead) {
    for (const char* kind : {"Melee", "Ranged", "Thrower", "Exploding"}) {
        SCOPED_TRACE(kind);
        Fixture f(kind, 100.f);
        AudioSource* body = f.enemy.torso->hitSound.Get();
        AudioSource* head = f.enemy.head->hitSound.Get();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(head, nullptr);
        for (auto* hp : f.enemy.root->GetComponentsInChildren<EnemyHitPoint>(true)) {
            ASSERT_TRUE(hp->hitSound) << hp->GetObject()->Path();
            EXPECT_EQ(hp->hitSound->clip->Name(),
                      hp->hitPointType == HitPointType::Head ? "hit_head" : "hit_body");
        }
        f.enemy.torso->Hit(10, 10);
        EXPECT_TRUE(body->IsPlaying());
        EXPECT_FALSE(head->IsPlaying());
        body->Stop();
        // The first hit left 100 - 10 = 90, so the head's 95 kills. With 10 it would live on at
        // 80, and the silence checked below would fail.
        f.enemy.head->Hit(10, 95);  // lethal: heard all the same
        EXPECT_TRUE(head->IsPlaying());
        EXPECT_FALSE(body->IsPlaying());
        // Both sources must be silent before the last two hits, otherwise the old sound would be
        // taken for a new one.
        head->Stop();
        f.enemy.torso->Hit(10, 10);
        f.enemy.head->Hit(10, 10);
        EXPECT_FALSE(body->IsPlaying());
        EXPECT_FALSE(head->IsPlaying());
    }
}

TEST(EnemyController, DeathHidesTheWarningMarkerAndHidesItAgainLater) {
    Fixture f("Ranged", 50.f);
    f.c().ShootNotify(true);
    EXPECT_TRUE(f.c().shootNotify->ActiveSelf());
    f.enemy.torso->Hit(60, 60);
    EXPECT_FALSE(f.c().shootNotify->ActiveSelf());
    f.c().ShootNotify(true);  // an attack routine that has not noticed yet
    // The second hiding falls between 0.25 s and 0.35 s after the death: the marker raised in the
    // meantime is still up at the first check and gone at the second.
    f.w.Advance(0.25f);
    EXPECT_TRUE(f.c().shootNotify->ActiveSelf());
    f.w.Advance(0.1f);
    EXPECT_FALSE(f.c().shootNotify->ActiveSelf());
}

TEST(EnemyController, DetectionStopsThePatrolAndStartsCombat) {
    test::TestWorld w;
    Object* points = w.Create("Points");
    w.Create("P0", points)->transform().SetPosition({0, 0, 6});
    test::TestEnemy e = test::SpawnEnemy(w.world, "Melee");
    e.patrol->patrolPoints = points;
    e.patrol->Awake();  // gather again with the points set (scene data would set them first)
    // Set before the step, because start-up decides whether the patrol begins.
    e.stats->canPatrol = true;
    e.stats->speed = 2.f;
    w.Step();
    EXPECT_TRUE(e.patrol->isPatrolling);
    e.detecting->DetectPlayer();
    EXPECT_TRUE(e.detecting->isDetecting);
    EXPECT_FALSE(e.patrol->isPatrolling);
    EXPECT_TRUE(e.combat->isAttacking);
    // Detected once: a second wake-up (a designer's action on top of the group's) is ignored.
    e.combat->isAttacking = false;
    e.detecting->DetectPlayer();
    EXPECT_FALSE(e.combat->isAttacking);
    // Raised by hand, since the check above cleared it, so that Death has something to switch off.
    e.combat->isAttacking = true;
    e.controller->Death(false);
    EXPECT_FALSE(e.combat->isAttacking);
}

TEST(EnemyController, AppearFromNothingStaysHiddenUntilDetectedThenScalesUp) {
    test::TestWorld w;
    Object* points = w.Create("Points");
    w.Create("P0", points)->transform().SetPosition({0, 0, 6});
    test::TestEnemy e = test::SpawnEnemy(w.world, "Thrower");
    e.patrol->patrolPoints = points;
    e.patrol->Awake();
    e.stats->yoktanVarEt = true;
    e.stats->yoktanVarEtDelay = 0.5f;
    e.stats->canPatrol = true;
    e.stats->speed = 2.f;
    Transform& model = e.root->transform().Find("Model")->GetObject()->transform();
    EXPECT_FALSE(e.appear->Enabled());
    w.Step();
    // It never patrols, and its appearing animator keeps the model out of sight.
    EXPECT_FALSE(e.stats->canPatrol);
    EXPECT_FALSE(e.patrol->isPatrolling);
    EXPECT_TRUE(e.appear->Enabled());
    // Twice the 0.5 s delay passes without a change: the delay counts from detection, not from
    // start-up.
    w.Advance(1.f);
    EXPECT_FLOAT_EQ(model.LocalScale().x, 0.f);
    EXPECT_EQ(e.root->transform().Position(), vec3(0, 0, 0));
    e.detecting->DetectPlayer();
    EXPECT_TRUE(e.combat->isAttacking);
    // Stops 0.05 s short of the delay; the next 0.1 s reaches 0.55 s and crosses it.
    w.Advance(0.45f);
    EXPECT_EQ(e.appear->CurrentStateName(), "Hidden");
    w.Advance(0.1f);
    EXPECT_EQ(e.appear->CurrentStateName(), "ScaleUp");
    w.Advance(0.6f);
    EXPECT_FLOAT_EQ(model.LocalScale().x, 1.f);
}

TEST(EnemyController, MissingOptionalPartsAreSkipped) {
    test::TestWorld w;
    test::BusRecorder bus;
    Object* o = w.Create("Bare");
    o->AddComponent<EnemyStats>()->health = 10.f;
    auto* c = o->AddComponent<EnemyController>();
    Object* part = w.Create("Head", o);
    part->AddComponent<EnemyHitPoint>()->hitPointType = HitPointType::Head;
    w.Step();
    // The head's 20 outweighs 10 health; the body's 1 would leave 9. Death and events must go
    // through without a bar, meshes or animators.
    part->GetComponent<EnemyHitPoint>()->Hit(1, 20);
    EXPECT_TRUE(c->isDeath);
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"OnKillEnemy", "OnHeadShot"}));
    // Has no EnemyStats and is made after the only step, so these calls run without the start-up a
    // step brings.
    auto* other = w.Create("Other")->AddComponent<EnemyController>();
    other->BombDeath();
    other->PlayerDetected(nullptr);
    other->ShootNotify(true);
    EXPECT_TRUE(other->isDeath);
}

}  // namespace
