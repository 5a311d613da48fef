// A thrown stick going off: what is inside its radius dies, takes damage or goes off in turn;
// the player's own body never sets it off.
#include <gtest/gtest.h>

#include "enemies/EnemyController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneFile.h"
#include "player/EnemyParent.h"
#include "player/StopBox.h"
#include "support/BusRecorder.h"
#include "support/EnemyTest.h"
#include "support/TestWorld.h"
#include "weapons/ExplosionNearDamp.h"
#include "weapons/ExplosiveDynamite.h"

namespace {

using namespace platform;

class ExplosionTest : public ::testing::Test {
protected:
    ExplosionTest() {
        tw.dt = 0.02f;
        Object* ground = tw.Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
    }

    // A stick let go just above the point: it drops and goes off on what is below.
    Object* Drop(const vec3& at) {
        Object* stick = tw.world.Instantiate("throwables/DynamiteStick", at, quat(1, 0, 0, 0));
        EXPECT_TRUE(stick);
        return stick;
    }
    void FlyUntilGone(Object* stick, float seconds = 2.f) {
        for (int i = 0; i < seconds / tw.dt && stick->ActiveSelf(); ++i) tw.Step();
    }

    test::TestWorld tw;
    test::BusRecorder bus;
};

// Two enemies inside the radius (four hit colliders each) and one outside: the group counts
// exactly two deaths, and explosion deaths are not reported as kills.
TEST_F(ExplosionTest, RadiusKillsCountEachEnemyOnce) {
    Object* area = tw.Create("StopArea");
    auto* box = area->AddComponent<StopBox>();
    auto* group = tw.Make<EnemyParent>("Group");
    box->EnemyParent = group;
    group->stopBox = box;
    test::TestEnemy near = test::SpawnEnemy(tw.world, "Melee", group->GetObject(), {0, 0, 3});
    test::TestEnemy edge = test::SpawnEnemy(tw.world, "Ranged", group->GetObject(), {0, 0, 9});
    test::TestEnemy far = test::SpawnEnemy(tw.world, "Melee", group->GetObject(), {0, 0, 16});
    tw.Step();
    ASSERT_EQ(group->enemyCount, 3);
    bus.Clear();

    Object* stick = Drop({0, 0.6f, 0});
    FlyUntilGone(stick);
    ASSERT_FALSE(stick->ActiveSelf());
    Object* blast = tw.world.FindByName("Explosion");
    ASSERT_TRUE(blast);
    EXPECT_NEAR(glm::length(blast->transform().Position() - stick->transform().Position()), 0.f,
                1e-5f);
    EXPECT_EQ(blast->transform().Parent(), nullptr);

    EXPECT_TRUE(near.controller->isDeath);
    EXPECT_TRUE(edge.controller->isDeath);
    EXPECT_FALSE(far.controller->isDeath);
    EXPECT_EQ(group->enemyCount, 1);
    EXPECT_EQ(bus.Count("OnKillEnemy"), 0);
}

// Landing on the player's own body does nothing; the stick goes off once it reaches something
// else.
TEST_F(ExplosionTest, ThePlayersOwnBodyNeverSetsItOff) {
    Object* player = tw.Create("Player");
    player->SetTag("Player");
    player->transform().SetPosition({0, 1, 0});
    player->AddComponent<BoxCollider>()->size = {0.6f, 0.2f, 0.6f};
    auto* body = player->AddComponent<Rigidbody>();
    body->isKinematic = true;
    tw.Step();

    Object* stick = Drop({0, 1.4f, 0});
    tw.Advance(0.5f);
    EXPECT_TRUE(stick->ActiveSelf());
    EXPECT_FALSE(tw.world.FindByName("Explosion"));
    player->SetActive(false);  // out of the way: the stick drops on to the ground
    FlyUntilGone(stick);
    EXPECT_FALSE(stick->ActiveSelf());
    EXPECT_TRUE(tw.world.FindByName("Explosion"));
}

}  // namespace

// A blast close to the camera does not fill the view: the real effect starts smaller, slower
// and fainter in proportion to its distance, and is left as it is from 22 m on.
TEST(ExplosionNearTheCamera, IsDampedTheCloserItGoesOff) {
    struct Case {
        float distance;
        float scale;  // of the fireball's size, opacity and speed
    } cases[] = {{1.5f, 0.1f}, {5.5f, 0.25f}, {11.f, 0.5f}, {22.f, 1.f}, {30.f, 1.f}};
    test::TestWorld tw;
    Object* eye = tw.Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    std::string error;
    const auto asset = TemplateAsset::Load("throwables/Explosion", &error);
    ASSERT_TRUE(asset) << error;
    Object* reference = tw.world.Instantiate(*asset, {0, 0, 500}, quat(1, 0, 0, 0));
    const auto* full =
        reference->transform().Find("Fireball")->GetObject()->GetComponent<ParticleSystem>();
    for (const Case& c : cases) {
        Object* blast = tw.world.Instantiate(*asset, {0, 0, c.distance}, quat(1, 0, 0, 0));
        const auto* fire =
            blast->transform().Find("Fireball")->GetObject()->GetComponent<ParticleSystem>();
        EXPECT_NEAR(fire->startSize.max, full->startSize.max * c.scale, 1e-4f) << c.distance;
        EXPECT_NEAR(fire->startSpeed.max, full->startSpeed.max * c.scale, 1e-4f) << c.distance;
        EXPECT_NEAR(fire->startColor.a, full->startColor.a * c.scale, 1e-4f) << c.distance;
        const auto* smoke =
            blast->transform().Find("Smoke")->GetObject()->GetComponent<ParticleSystem>();
        EXPECT_LE(smoke->startColor.a, 0.8f * c.scale + 1e-4f) << c.distance;
    }
    // An effect shown again (an enemy's bomb death is a hidden child until then) is damped
    // for where it is when shown, from its authored values, not compounded.
    Object* blast = tw.world.Instantiate(*asset, {0, 0, 30}, quat(1, 0, 0, 0));
    const auto* fire =
        blast->transform().Find("Fireball")->GetObject()->GetComponent<ParticleSystem>();
    for (float distance : {2.2f, 11.f, 2.2f}) {
        blast->SetActive(false);
        blast->transform().SetPosition({0, 0, distance});
        blast->SetActive(true);
        EXPECT_NEAR(fire->startSize.max, full->startSize.max * distance / 22.f, 1e-4f) << distance;
    }
}

TEST(ExplosionNearTheCamera, AnEnemysBombDeathBesideThePlayerIsDampedToo) {
    for (const char* kind : {"Melee", "Ranged", "Thrower", "Exploding"}) {
        SCOPED_TRACE(kind);
        test::TestWorld tw;
        Object* eye = tw.Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>();
        test::TestEnemy enemy = test::SpawnEnemy(tw.world, kind, nullptr, {0, 0, 3});
        tw.Step();
        Transform* vfx = enemy.root->transform().Find("BombVFX");
        ASSERT_TRUE(vfx);
        auto* burst = vfx->GetObject()->GetComponent<ParticleSystem>();
        const float authored = burst->startSize.max;  // hidden until the death
        enemy.controller->BombDeath();
        ASSERT_TRUE(vfx->GetObject()->ActiveInHierarchy());
        const float distance = glm::length(vfx->Position() - eye->transform().Position());
        EXPECT_NEAR(burst->startSize.max, authored * distance / 22.f, 1e-4f);
    }
}
