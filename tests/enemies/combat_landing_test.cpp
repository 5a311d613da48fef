// What lands when an attack clip plays: damage to the player (or none in cover), the melee
// screen flash, the thrower's bottle on its arc, and the exploding enemy's blast.
#include <gtest/gtest.h>

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyExplosive.h"
#include "enemies/MeeleAttackEffect.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"
#include "player/EnemyParent.h"
#include "support/CombatArena.h"
#include "weapons/Molotof.h"

using namespace platform;

namespace {

// Tests here build a CombatArena, spawn enemies through a callback that adjusts their stats, wake
// them and step the world until the hit has landed. Results are read from the player's health, the
// event bus counts and the objects left in the world. Holding the enemy on its spot with no first
// delay and a very long cooldown means one attack lands, so the health lost can be compared
// directly with that attack's damage. Blast sets up a group around an exploding enemy for the
// tests that count kills and blast damage.
void StayAndStrike(EnemyStats& s, int damage = 10) {
    s.stayInPlace = true;
    s.delayForFirstShoot = 0.f;
    s.fireCoolDown = 100.f;  // one attack in a test
    s.damage = damage;
}

EnemyAttack* AttackOf(const test::TestEnemy& e) {
    // front() needs at least one match, so call this only for an enemy that carries an EnemyAttack
    // on its root or below it.
    return e.root->GetComponentsInChildren<EnemyAttack>().front();
}

TEST(EnemyAttackLanding, MeleeHitFlashesTheScreenInAndOutOfCoverButCostsHealthOnlyOutside) {
    for (bool inCover : {false, true}) {
        // A new arena for each case keeps the health and event counts of one out of the other.
        test::CombatArena a;
        auto* flash = a.w.Make<MeeleAttackEffect>("DamageEffect");
        flash->damageEffect = flash->GetObject()->AddComponent<Image>();
        // Starts clear, so the peak measured below can only come from the hit.
        flash->damageEffect->SetAlpha(0.f);
        a.player->inCover = inCover;
        test::TestEnemy e = a.Enemy("Melee", {0, 0, 1.5f}, [](EnemyStats& s) { StayAndStrike(s); });
        e.detecting->DetectPlayer();
        // The cap of 200 steps ends the wait if no hit comes, and the assertion after it then
        // reports the failure instead of the test hanging.
        int frames = 0;
        while (a.bus.Count("OnPlayerGetMeeleDamage") == 0 && frames++ < 200) a.w.Step();
        ASSERT_EQ(a.bus.Count("OnPlayerGetMeeleDamage"), 1) << inCover;
        // The default damage of 10 takes 100 to 90. In cover the melee event still arrives, but
        // neither the loss nor OnPlayerGetDamage may follow.
        EXPECT_EQ(a.health->playerHealth, inCover ? 100 : 90);
        EXPECT_EQ(a.bus.Count("OnPlayerGetDamage"), inCover ? 0 : 1);
        // Alpha is sampled after every step, because a single look could miss the short moment
        // when the flash is at its fullest.
        float peak = 0.f;
        for (int i = 0; i < 12; ++i) {
            a.w.Step();
            peak = std::max(peak, flash->damageEffect->color.a);
        }
        EXPECT_NEAR(peak, 1.f, 0.02f);
        a.w.Advance(0.5f);
        EXPECT_NEAR(flash->damageEffect->color.a, 0.f, 0.02f);
    }
}

TEST(EnemyAttackLanding, RangedShotWithoutEffectsStillHurtsAndWithOneFlashesAtTheMuzzle) {
    for (bool withFlash : {false, true}) {
        test::CombatArena a;
        test::TestEnemy e =
            a.Enemy("Ranged", {0, 0, 15}, [](EnemyStats& s) { StayAndStrike(s, 8); });
        EnemyAttack* attack = AttackOf(e);
        // Cleared before detection, since with no first delay the shot follows at once.
        if (!withFlash) attack->enemyShootVFX = {};
        e.detecting->DetectPlayer();
        a.w.Advance(0.1f);
        EXPECT_EQ(a.health->playerHealth, 92) << withFlash;
        EXPECT_EQ(a.bus.Count("OnPlayerGetMeeleDamage"), 0);
        // Roots already marked for destruction can still be listed, so they are left out of the
        // count.
        int flashes = 0;
        for (Object* root : a.w.world.Roots())
            if (root->Name() == "MuzzleFlash" && !root->IsDestroying()) ++flashes;
        EXPECT_EQ(flashes, withFlash ? 1 : 0);
    }
}

TEST(EnemyAttackLanding, ThrownBottleArcsToBehindThePlayerAndBurnsThePlayerWhereItLands) {
    test::CombatArena a;
    a.character->transform().SetRotation(math::Euler(0, 180, 0));  // facing the thrower at -z
    test::TestEnemy e =
        a.Enemy("Thrower", {0, 0, -12}, [](EnemyStats& s) { StayAndStrike(s, 15); });
    e.detecting->DetectPlayer();
    Object* bottle = nullptr;
    // The bottle only exists once the throw has happened, so the roots are searched after each
    // step, and by component rather than by name.
    for (int i = 0; i < 120 && !bottle; ++i) {
        a.w.Step();
        for (Object* root : a.w.world.Roots())
            if (root->GetComponent<Molotof>()) bottle = root;
    }
    ASSERT_NE(bottle, nullptr);
    EXPECT_FALSE(e.controller->shootNotify->ActiveSelf());  // the warning went with the throw
    const vec3 start = bottle->transform().Position();
    // The expected landing point, one unit back along the throw point's forward direction, is
    // fixed before the flight goes on.
    const vec3 end =
        a.throwPoint->transform().Position() - a.throwPoint->transform().Forward() * 1.f;
    float highest = start.y;
    // Held by Ref because the bottle could be destroyed while the world steps; the loop and the
    // assertion after it both test that it is still there.
    Ref<Object> flying = bottle;
    int frames = 0;
    // The inner molotof object switching off marks the landing.
    while (flying && flying->GetComponent<Molotof>()->molotof->ActiveSelf() && frames++ < 2000) {
        highest = std::max(highest, flying->transform().Position().y);
        a.w.Step();
    }
    ASSERT_TRUE(flying);
    EXPECT_LT(glm::distance(flying->transform().Position(), end), 0.05f);
    // With both ends at height 1, for example, the peak would have to pass 5.
    EXPECT_GT(highest, (start.y + end.y) * 0.5f + 4.f);  // the middle is raised by arcHeight
    // The bottle's 10 and its burst's blast 10, not the thrower's damage.
    EXPECT_EQ(a.health->playerHealth, 80);
}

// From the bomber, near1 stands 3 units away, near2 6 and far 20, so the blast should reach the
// first two and spare the third. The character's position is the only thing a test chooses.
struct Blast {
    test::CombatArena a;
    Object* group = nullptr;
    test::TestEnemy bomber, near1, near2, far;
    explicit Blast(vec3 character) {
        a.character->transform().SetPosition(character);
        group = a.w.Create("Group");
        // The long delay keeps the other three from attacking, so any health lost comes from the
        // bomber.
        auto idle = [](EnemyStats& s) {
            s.delayForFirstShoot = 100.f;
            s.stayInPlace = true;
        };
        bomber = a.Enemy(
            "Exploding", {0, 0, 20}, [](EnemyStats& s) { StayAndStrike(s); }, group);
        near1 = a.Enemy("Melee", {3, 0, 20}, idle, group);
        near2 = a.Enemy("Ranged", {0, 0, 26}, idle, group);
        far = a.Enemy("Melee", {0, 0, 40}, idle, group);
        // Added after all four enemies are children of the group, or its count would miss some.
        group->AddComponent<EnemyParent>();  // counts its enemies at its start-up
        a.w.Step();
    }
};

TEST(EnemyAttackLanding, ExplodingEnemyCountsAsAKillItsVictimsDoNot) {
    Blast b({0, 0, 0});
    // Drops whatever the set-up raised, so the kill count below belongs to the blast.
    b.a.bus.Clear();
    b.group->GetComponent<EnemyParent>()->DetectPlayer();
    b.a.w.Advance(0.5f);
    EXPECT_TRUE(b.bomber.controller->isDeath);
    EXPECT_TRUE(b.bomber.controller->allMesh->ActiveSelf());  // its own death, not a blast's
    for (auto* v : {&b.near1, &b.near2}) {
        EXPECT_TRUE(v->controller->isDeath);
        EXPECT_TRUE(v->controller->bombVFX->ActiveSelf());
    }
    EXPECT_FALSE(b.far.controller->isDeath);
    // Three of the four die and enemyCount falls from 4 to 1, yet only the bomber's own death is
    // reported as a kill.
    EXPECT_EQ(b.a.bus.Count("OnKillEnemy"), 1);
    EXPECT_EQ(b.group->GetComponent<EnemyParent>()->enemyCount, 1);
    EXPECT_EQ(b.a.health->playerHealth, 100);  // 20 units away
    b.a.w.Advance(2.f);
    EXPECT_EQ(b.bomber.BodyState(), "Death");
}

TEST(EnemyAttackLanding, PlayerInTheBlastTakesTenOnceWhateverItsColliders) {
    // At z 14 the character is 6 units from the bomber, as far as near2, which the blast also
    // reaches.
    Blast b({0, 0, 14});
    // A second collider on the character's body.
    b.a.w.Create("Arm", b.a.character)->AddComponent<SphereCollider>();
    b.group->GetComponent<EnemyParent>()->DetectPlayer();
    b.a.w.Advance(0.5f);
    // Damage applied once per collider would leave 80 here.
    EXPECT_EQ(b.a.health->playerHealth, 90);
}

TEST(EnemyAttackLanding, ABurstingMolotovBlowsUpThroughItsEnemyExplosive) {
    test::CombatArena a;
    test::TestEnemy victim =
        a.Enemy("Melee", {0, 0, 5}, [](EnemyStats& s) { s.delayForFirstShoot = 100.f; });
    Object* bottle = a.w.Create("Bottle");
    bottle->transform().SetPosition({0, 0, 8});
    auto* m = bottle->AddComponent<Molotof>();
    // The victim at z 5 is 3 units from the bottle and inside the radius of 4.
    bottle->AddComponent<EnemyExplosive>()->explosionRadius = 4.f;
    a.w.Step();
    m->Explode();
    // Checked with no step in between, so the death has to happen within the Explode call itself.
    EXPECT_TRUE(victim.controller->isDeath);
    EXPECT_EQ(a.health->playerHealth, 100);  // 8 units off
}

}  // namespace
