// A molotov thrown at the player: its landing burns the player (the bottle's 10 and its blast's
// 10) unless the player has walked on, breaks a breakable cover the player hides behind, its
// blast kills enemies nearby, and a shot bursts it in the air once.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "enemies/EnemyController.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "player/BreakableCover.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "support/TestWorld.h"
#include "weapons/Explosive.h"
#include "weapons/Molotof.h"

namespace {

using namespace platform;

class MolotovTest : public ::testing::Test {
protected:
    MolotovTest() {
        Object* character = tw.Create("Player");
        character->AddComponent<CapsuleCollider>();  // the body the blast reaches
        health = character->AddComponent<PlayerHealth>();
        player = character->AddComponent<PlayerController>();
        bottle = tw.world.Instantiate("throwables/MolotovBottle", vec3(0, 2, 10), quat(1, 0, 0, 0));
        bottleRef = bottle;
        molotof = bottle->GetComponent<Molotof>();
        fire = molotof->molotofBreak;
        // The thrower's part: fly the bottle to the player and land it at the end.
        molotof->AssignFlightTween(bottle);
        Tweens::Path(bottle->transform(), {vec3(0, 4, 5), vec3(0, 1, 0)}, 1.f)
            .SetEase(Ease::Linear)
            .OnComplete([m = Ref<Molotof>(molotof)] {
                if (m) m->OnComplete();
            });
        tw.Step();
    }

    test::TestWorld tw;
    PlayerHealth* health;
    PlayerController* player;
    Object* bottle;
    Ref<Object> bottleRef;  // reads as gone once the bottle is destroyed
    Molotof* molotof;
    Ref<Object> fire;
};

TEST_F(MolotovTest, LandingBurnsThePlayerAndLeavesTheFireBehind) {
    tw.Advance(1.1f);
    EXPECT_EQ(health->playerHealth, 80);
    ASSERT_TRUE(fire);
    EXPECT_TRUE(fire->ActiveSelf());
    EXPECT_EQ(fire->transform().Parent(), nullptr);
    EXPECT_NEAR(glm::length(fire->transform().Position() - vec3(0, 1, 0)), 0.f, 0.05f);
    tw.Advance(0.15f);
    EXPECT_FALSE(bottleRef);  // the bottle is gone 0.1 s after the burst
    EXPECT_TRUE(fire);
}

// The area was cleared while the bottle flew: the smooth exit's OnPlayerExitStopArea means
// the player has walked on, and the landing hurts nobody.
TEST_F(MolotovTest, LandingAfterThePlayerLeftTheAreaDoesNoHarm) {
    tw.Advance(0.5f);
    EventManager::OnPlayerExitStopArea.Raise();
    tw.Advance(0.6f);
    ASSERT_TRUE(fire);
    EXPECT_TRUE(fire->ActiveSelf());      // it did land
    EXPECT_EQ(health->playerHealth, 90);  // only the blast reaches the player
}

// Shot in the air it bursts where it is; the flight stops and the landing never comes, so only
// the blast hurts. A shotgun's five pellets on it burst it once.
TEST_F(MolotovTest, ShotInTheAirBurstsOnceWhereItIs) {
    tw.Advance(0.4f);
    const vec3 shotAt = bottle->transform().Position();
    auto* explosive = bottle->GetComponent<Explosive>();
    for (int pellet = 0; pellet < 5; ++pellet) explosive->Explode();
    tw.Step();
    EXPECT_EQ(health->playerHealth, 90);
    ASSERT_TRUE(fire);
    EXPECT_NEAR(glm::length(fire->transform().Position() - shotAt), 0.f, 1e-4f);
    tw.Advance(1);
    EXPECT_EQ(health->playerHealth, 90);
}

// The burst's blast kills the enemies standing in it (by explosion) and spares those beyond.
TEST_F(MolotovTest, TheBlastKillsEnemiesNearTheLanding) {
    auto enemyAt = [&](const char* name, vec3 at) {
        Object* e = tw.Create(name);
        e->transform().SetPosition(at);
        e->AddComponent<CapsuleCollider>();
        return e->AddComponent<EnemyController>();
    };
    EnemyController* near = enemyAt("Near", {3, 0, 0});
    EnemyController* far = enemyAt("Far", {0, 0, 25});
    tw.Advance(1.1f);
    EXPECT_TRUE(near->isDeath);
    EXPECT_FALSE(far->isDeath);
}

// Behind a breakable cover the landing breaks it (the hit itself is ignored in cover); out in
// the open the cover is left alone.
TEST_F(MolotovTest, LandingOnAPlayerInCoverBreaksTheCover) {
    auto* cover = tw.world.Instantiate("cover/BreakableCover", vec3(0, 0, 2), quat(1, 0, 0, 0))
                      ->GetComponent<BreakableCover>();
    tw.Step();
    ASSERT_EQ(player->breakableCover.Get(), cover);
    player->inCover = true;
    tw.Advance(1.1f);
    EXPECT_EQ(cover->currentPhase, 2);
    EXPECT_EQ(health->playerHealth, 100);
}

TEST(MolotovFlash, BottleFlashesBetweenItsHitColourAndWhite) {
    test::TestWorld w;
    Object* bottle = w.world.Instantiate("throwables/MolotovBottle", vec3(0), quat(1, 0, 0, 0));
    auto* explosive = bottle->GetComponent<Explosive>();
    Renderer* glass = explosive->rendererMat[0].Get();
    ASSERT_TRUE(glass);
    w.Advance(0.5f);
    const Color hit = explosive->hitColor;
    EXPECT_NEAR(glass->GetColor().g, hit.g, 0.05f);
    EXPECT_NEAR(glass->GetColor().b, hit.b, 0.05f);
    w.Advance(0.5f);
    EXPECT_NEAR(glass->GetColor().g, 1.f, 0.05f);
    w.Advance(0.5f);
    EXPECT_NEAR(glass->GetColor().g, hit.g, 0.05f);
}

}  // namespace
