// Sniper mode in a real level: the rifle replaces the gun, the scope cycle and its timing, one
// deadly shot, and cover with the rifle.
#include "core/EventManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHitPoint.h"
#include "hud/UIManager.h"
#include "missions/MissionFixture.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "player/SniperCombat.h"
#include "player/StopActionCombat.h"
#include "support/BusRecorder.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponManager.h"

namespace {

// Opens the rifle in a running campaign level and offers the few look-ups and the finger lift that
// the scope cycle is checked with.
class Sniper : public test::MissionTest {
protected:
    void Open() {
        Start("Chapter1_Level1");
        tw.Advance(0.5f);
        // The rifle is brought out only after the level has been started and has run for a moment,
        // so it has to replace a gun that is already in use.
        WeaponManager::instance->OpenSniper();
        sniper = PlayerController::instance->GetComponent<SniperCombat>();
        ASSERT_NE(sniper, nullptr);
    }
    bool ScopeButton() { return Shown("UI/InGameUI/SniperButton"); }
    float Fov() { return platform::Camera::Main()->fieldOfView; }
    // A lift of the finger away from every button.
    void Lift() {
        // The rifle fires when the finger leaves the screen. The step between down and up lets the
        // game see the touch before its release.
        tw.Down(540, 900);
        tw.Step();
        tw.Up();
        tw.Step();
    }
    SniperCombat* sniper = nullptr;
};

TEST_F(Sniper, TheRifleTakesOverTheShooting) {
    Open();
    EXPECT_TRUE(sniper->Enabled());
    EXPECT_FALSE(PlayerController::instance->GetComponent<StopActionCombat>()->Enabled());
    EXPECT_TRUE(ScopeButton());
    EXPECT_FALSE(Shown("UI/InGameUI/ReloadButton"));
    EXPECT_FALSE(Shown("UI/InGameUI/DynamiteButton"));
    EXPECT_TRUE(PlayerController::instance->lockReload);
    EXPECT_FALSE(Shown("UI/AimCanvas"));
    // The body damage alone is meant to kill, which the last test checks on an enemy.
    EXPECT_EQ(WeaponController::instance->damageBody, 1000);
}

TEST_F(Sniper, OneCycleIsScopeAimShotZoomOutAndRecovery) {
    Open();
    test::BusRecorder bus;
    // Noted before the shot because the rifle uses no cartridges: the count must be the same
    // afterwards.
    const int rounds = WeaponController::instance->currentBullet;
    Lift();  // before the scope is up a lift fires nothing
    EXPECT_EQ(bus.Count("OnShoot"), 0);
    Click("UI/InGameUI/SniperButton");
    EXPECT_FALSE(ScopeButton());
    EXPECT_TRUE(PlayerController::instance->lockCover);
    // The scope needs about half a second to come up. At 0.45 s a lift still fires nothing; 0.1 s
    // later canBreak is set and the next lift shoots.
    tw.Advance(0.45f);
    EXPECT_FALSE(sniper->canBreak);
    Lift();
    EXPECT_EQ(bus.Count("OnShoot"), 0);
    tw.Advance(0.1f);
    EXPECT_TRUE(sniper->canBreak);
    EXPECT_FLOAT_EQ(Fov(), SniperCombat::kScopedFov);
    EXPECT_TRUE(Shown("UI/SniperScope"));
    EXPECT_FALSE(
        Find("Level/Player/CameraHeight/AimCamera/CameraRig/Bob/Arms")->ActiveInHierarchy());
    tw.Advance(1.f);  // aiming takes as long as it takes
    Lift();
    EXPECT_EQ(bus.Count("OnShoot"), 1);
    EXPECT_EQ(WeaponController::instance->currentBullet, rounds);  // no cartridge counted
    // Cover is locked from the tap on the scope button until the shot, and free again right after
    // it.
    EXPECT_FALSE(PlayerController::instance->lockCover);
    Lift();  // recovering: a second lift fires nothing
    EXPECT_EQ(bus.Count("OnShoot"), 1);
    tw.Advance(0.5f);
    EXPECT_FLOAT_EQ(Fov(), SniperCombat::kNormalFov);
    EXPECT_FALSE(Shown("UI/SniperScope"));
    EXPECT_FALSE(ScopeButton());
    // Counted from the shot, the button is still away after 0.5 + 1.4 = 1.9 s and back after
    // another 0.15 s, so the recovery takes about two seconds. The view is back to normal well
    // before that.
    tw.Advance(1.4f);
    EXPECT_FALSE(ScopeButton());
    tw.Advance(0.15f);
    EXPECT_TRUE(ScopeButton());
}

TEST_F(Sniper, CoverDuringRecoveryKeepsTheScopeButtonAwayUntilLeft) {
    Open();
    Click("UI/InGameUI/SniperButton");
    tw.Advance(0.6f);
    Lift();
    tw.Advance(0.6f);
    EventManager::OnCoverIn.Raise();
    // 0.6 s and 1.5 s add up to more than the recovery of about two seconds, so by now only cover
    // can be holding the button back.
    tw.Advance(1.5f);
    EXPECT_FALSE(sniper->canShoot);
    EXPECT_FALSE(ScopeButton());
    Lift();  // in cover nothing fires
    EventManager::OnCoverExit.Raise();
    // The recovery ran out during cover, so the button returns as soon as cover is left, with no
    // further wait.
    EXPECT_TRUE(ScopeButton());
}

TEST_F(Sniper, AnyHitOnAnEnemyKills) {
    Open();
    EnemyController* enemy = tw.world.FindObjectOfType<EnemyController>();
    ASSERT_NE(enemy, nullptr);
    for (EnemyHitPoint* hp : enemy->GetObject()->GetComponentsInChildren<EnemyHitPoint>()) {
        // Only a body point will do, as a hit elsewhere would not show that the body damage is
        // enough.
        if (hp->hitPointType != HitPointType::Body) continue;
        platform::RaycastHit hit;
        hit.collider = hp->GetComponent<platform::Collider>();
        hit.point = hp->transform().Position();
        // Hands over a hit built by hand, which leaves out the scope and the ray and tests the
        // damage alone. The loop ends after it, so one hit has to kill; with no body point the
        // enemy would live and the check below would fail.
        sniper->HandleRaycastHit(hit);
        break;
    }
    EXPECT_TRUE(enemy->isDeath);
}

}  // namespace
