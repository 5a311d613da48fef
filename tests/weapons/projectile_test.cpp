// Projectile bullets: damage once and gone, flying on through enemies, sticking in walls, a
// boss's hit points; and the colour gun's row of paints.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "props/Barrel.h"
#include "support/EnemyTest.h"
#include "support/TestWorld.h"
#include "weapons/Bullet.h"
#include "weapons/ColorBullet.h"
#include "weapons/ColorGun.h"
#include "weapons/WeaponController.h"

using namespace platform;

namespace {

// Fires real physics balls at enemies, barrels and walls and steps the world until they hit. The
// gun is made first, with known damage, because a bullet takes its damage from it when it is
// created. Fire returns a raw pointer to the ball, so tests that outlive it take a Ref to its
// object straight away. Distances and times follow from the ball's default speed of 30 along z.
class ProjectileTest : public ::testing::Test {
protected:
    ProjectileTest() {
        // At speed 30 a step of 0.01 s moves the ball 0.3, less than the wall's depth of 0.4, so
        // it cannot jump from one side to the other between two steps.
        tw.dt = 0.01f;
        gun = tw.Make<WeaponController>("Gun");
        gun->damageBody = 30;
        gun->damageHead = 90;
        tw.Step();
    }
    // A ball flying along +z from `at`.
    Bullet* Fire(vec3 at, bool pass = false, bool stick = false, float speed = 30.f) {
        Object* o = tw.Create("Ball");
        o->transform().SetPosition(at);
        auto* ballCollider = o->AddComponent<SphereCollider>();
        ballCollider->isTrigger = true;
        ballCollider->radius = 0.05f;  // a bullet's size: it touches one part of a body
        auto* body = o->AddComponent<Rigidbody>();
        // Without gravity the ball keeps the height it was fired at, so the tests can aim along a
        // straight line.
        body->useGravity = false;
        auto* b = o->AddComponent<Bullet>();
        b->passEnemy = pass;
        b->canStick = stick;
        body->SetVelocity({0, 0, speed});
        return b;
    }
    Object* Wall(float z) {
        Object* w = tw.Create("Wall");
        w->SetLayer(Layers::NameToLayer("Wall"));
        w->transform().SetPosition({0, 1, z});
        // The box is centred on z, so its near face is 0.2 in front: a wall at 3 is met at 2.8.
        w->AddComponent<BoxCollider>()->size = {4, 4, 0.4f};
        return w;
    }

    test::TestWorld tw;
    WeaponController* gun = nullptr;
};

TEST_F(ProjectileTest, AStoppingBallHurtsOnceAndIsGoneInTheSameFrame) {
    test::TestEnemy e = test::SpawnEnemy(tw.world, "Ranged", nullptr, {0, 0, 6});
    // Set before the first step, so the controller starts with 500 and one hit of 30 cannot kill
    // it.
    e.stats->health = 500;
    tw.Step();
    Bullet* ball = Fire({0, 1.15f, 0});
    Ref<Object> o = ball->GetObject();
    EXPECT_EQ(ball->damageBody, 30.f);
    float before = e.controller->enemyHealth;
    // The enemy stands 6 away, about 20 steps of 0.3. Sixty steps leave a margin and still end the
    // loop if the ball misses.
    for (int i = 0; i < 60 && o; ++i) {
        tw.Step();
        if (e.controller->enemyHealth != before) {
            EXPECT_FALSE(o) << "still there in the frame of its hit";
            break;
        }
    }
    EXPECT_EQ(e.controller->enemyHealth, before - 30.f);
    // Thirty more frames would reveal a second hit arriving late.
    tw.Step(30);
    EXPECT_EQ(e.controller->enemyHealth, before - 30.f);
}

TEST_F(ProjectileTest, ABallSetsOffTheBarrelItHitsAndItsBlastKillsTheEnemyBeside) {
    // Standing 2 to the side of the ball's path, with 500 health against a bullet's 30, this enemy
    // can die only by the blast.
    test::TestEnemy e = test::SpawnEnemy(tw.world, "Ranged", nullptr, {2, 0, 8});
    e.stats->health = 500;
    Object* barrel = tw.world.Instantiate("props/Barrel", vec3(0, 0, 6), quat(1, 0, 0, 0));
    ASSERT_NE(barrel, nullptr);
    ASSERT_NE(barrel->GetComponent<Barrel>(), nullptr);
    Ref<Object> keg = barrel;
    tw.Step();
    Fire({0, 0.6f, 0});
    for (int i = 0; i < 60 && keg; ++i) tw.Step();
    EXPECT_FALSE(keg) << "the barrel went off and is gone";
    EXPECT_TRUE(e.controller->isDeath);
}

TEST_F(ProjectileTest, APassingBallHurtsEveryEnemyInItsWayOnceEach) {
    std::vector<test::TestEnemy> row;
    for (float z : {4.f, 8.f, 12.f}) {
        row.push_back(test::SpawnEnemy(tw.world, "Melee", nullptr, {0, 0, z}));
        row.back().stats->health = 500;
    }
    tw.Step();
    Bullet* ball = Fire({0, 1.15f, 0}, true);
    Ref<Object> o = ball->GetObject();
    // The last enemy, 12 away, is reached after about 0.4 s, so one second covers the whole row.
    // Exactly 470 left means each was hit once, although the ball overlaps a body for several
    // steps.
    tw.Advance(1.f);
    for (auto& e : row) EXPECT_EQ(e.controller->enemyHealth, 470.f);
    EXPECT_TRUE(o);  // flies on
    // The first contact comes at about 0.13 s, so its 2 s are over by 2.2 s.
    tw.Advance(1.2f);
    EXPECT_FALSE(o);  // within 2 s of its first contact
}

TEST_F(ProjectileTest, AStickingBallStaysInTheWallUntilFourSecondsAfterTheShot) {
    Wall(3);
    Bullet* ball = Fire({0, 1, 0}, false, true);
    Ref<Object> o = ball->GetObject();
    // The ball needs about 0.1 s to the wall, so it has long been at rest when its position is
    // taken.
    tw.Advance(0.5f);
    ASSERT_TRUE(o);
    const vec3 stuck = o->transform().Position();
    EXPECT_LT(stuck.z, 3.f);
    tw.Advance(3.f);
    ASSERT_TRUE(o);
    EXPECT_NEAR(glm::length(o->transform().Position() - stuck), 0.f, 1e-4f);
    // The checks fall at 3.5 s and 4.1 s after the shot, on either side of the 4 s limit.
    tw.Advance(0.6f);
    EXPECT_FALSE(o);
}

TEST_F(ProjectileTest, ALooseBallIsGoneAtTheWall) {
    Wall(3);
    // The same shot as in the sticking test but with canStick off, so the flag alone decides
    // whether the ball stays.
    Ref<Object> o = Fire({0, 1, 0})->GetObject();
    tw.Advance(0.5f);
    EXPECT_FALSE(o);
}

TEST(ColorGun, EveryShotTakesOneColourAndEveryReloadBringsThemAllBack) {
    test::TestWorld tw;
    auto* gun = tw.Make<WeaponController>("Gun");
    gun->currentWeapon = WeaponType::ColorGun;
    auto* paints = tw.Make<ColorGun>("ColorGun");
    for (int i = 0; i < 3; ++i)
        paints->colors.emplace_back(tw.Create("Colour" + std::to_string(i)));
    tw.Step();
    EventManager::OnShoot.Raise();
    EXPECT_FALSE(paints->colors[0]->ActiveSelf());
    EXPECT_TRUE(paints->colors[1]->ActiveSelf());
    // A ball made now takes the colour after the one just used.
    std::vector<Material> materials(ColorBullet::kColours);
    // Each material gets a different red, so the colour comparison below identifies which one was
    // taken.
    for (int i = 0; i < ColorBullet::kColours; ++i) materials[i].color = Color(i / 12.f, 0, 0, 1);
    auto* ball = tw.Make<ColorBullet>("Ball");
    // The materials and the renderer must be set before the step, when the ball picks its colour.
    // One shot has been fired, so it takes index 1.
    ball->materials = materials;
    ball->meshRenderer = ball->GetObject()->AddComponent<MeshRenderer>();
    tw.Step();
    EXPECT_EQ(ball->num, 1);
    EXPECT_EQ(ball->meshRenderer->GetColor(), materials[1].color);
    // A reload started early still shows every colour; a shot past the last hides nothing.
    EventManager::OnReload.Raise();
    for (auto& c : paints->colors) EXPECT_TRUE(c->ActiveSelf());
    // The reload put the row back to its start, so five shots run past three colours and num stops
    // at 3 instead of indexing beyond the list.
    for (int i = 0; i < 5; ++i) EventManager::OnShoot.Raise();
    EXPECT_EQ(paints->num, 3);
    // Another gun's shots leave the row alone.
    EventManager::OnReload.Raise();
    gun->currentWeapon = WeaponType::Revolver;
    EventManager::OnShoot.Raise();
    // The reload set num to 0 and the revolver's shot did not advance it.
    EXPECT_EQ(paints->num, 0);
}

}  // namespace
