// The walk along the route: start and stop, death, glances, new routes, kicks, the smooth exit.
#include "PlayerFixture.h"

namespace player_test {
namespace {

// Checks the walk itself, mostly by raising bus events or calling the controller directly instead
// of placing volumes. StartWalking raises the game start and steps one frame, so distances
// measured from there include one extra frame at 5 units a second. Stops and exits are timed by
// advancing to just before and just after a delay. Since the default route runs straight along +z
// from zero, the character's z can be compared with the distance travelled.
class WalkTest : public PlayerTest {};

TEST_F(WalkTest, GameStartWalksTheRouteAtItsSpeed) {
    MakePlayer();
    EXPECT_FALSE(follower->Enabled());
    StartWalking();
    EXPECT_TRUE(follower->Enabled());
    EXPECT_TRUE(controller->isMoving);
    EXPECT_EQ(bus.Count("MachineGunShootStop"), 1);
    tw.Advance(1.f);
    // Five units a second along +z (the first frame walked too).
    EXPECT_NEAR(Z(), follower->distanceTravelled, 1e-2f);
    EXPECT_NEAR(follower->distanceTravelled, 5.f * (1.f + tw.dt), 0.02f);
    EXPECT_FLOAT_EQ(arms->GetFloat("Speed"), 1.f);
    EXPECT_TRUE(cameraRig->GetBool("Walk"));
}

TEST_F(WalkTest, DeathWhileWalkingStopsTheCharacterAtOnce) {
    MakePlayer();
    StartWalking();
    tw.Advance(0.5f);
    controller->Death();
    // The last name recorded, so OnFail comes after OnPlayerDeath.
    EXPECT_EQ(bus.Names().back(), "OnFail");
    EXPECT_EQ(bus.Count("OnPlayerDeath"), 1);
    EXPECT_TRUE(arms->GetBool("Death"));
    const float z = Z();
    tw.Advance(1.f);
    // Death leaves the follower enabled and stops the character by other means, so Enabled() alone
    // does not mean that it moves.
    EXPECT_TRUE(follower->Enabled());
    EXPECT_FLOAT_EQ(Z(), z);
}

TEST_F(WalkTest, DeathAfterTheLevelEndedDoesNothing) {
    GameManager* gm = MakeGameManager();
    MakePlayer();
    // Set before the death, which must then change nothing, not even isDeath.
    gm->isGameFinish = true;
    controller->Death();
    EXPECT_FALSE(controller->isDeath);
    EXPECT_EQ(bus.Count("OnFail"), 0);
}

TEST_F(WalkTest, ChangeRotationHoldsTheFacingForItsTimeWhileMoving) {
    MakePlayer();
    StartWalking();
    player->transform().SetEulerAngles({0, 60, 0});
    follower->ChangeRotation(1.f);
    const float z = Z();
    // Just inside the one-second hold. The character has covered about 4.75 units meanwhile with
    // its yaw unchanged.
    tw.Advance(0.95f);
    EXPECT_NEAR(Yaw(player->transform().Rotation()), 60.f, 1e-3f);
    EXPECT_GT(Z(), z + 4.f);
    // About 0.95 s after the hold ends, the yaw must be below 18 degrees, down from 60.
    tw.Advance(1.f);
    // Turned back towards the route's +z.
    EXPECT_LT(std::fabs(Yaw(player->transform().Rotation())), 60.f * 0.3f);
}

TEST_F(WalkTest, SetNewPathRestartsAtTheNewRoutesStart) {
    MakePlayer();
    // Well off the first route in both x and z, so the jump cannot be mistaken for walking on.
    SplinePath* other = MakeRoute("Other", {20, 0, 50}, 30.f);
    StartWalking();
    tw.Advance(1.f);
    path->SetNewPath(other->GetObject());
    EXPECT_FLOAT_EQ(follower->distanceTravelled, 0.f);
    tw.Step();
    const vec3 p = player->transform().Position();
    EXPECT_NEAR(p.x, 20.f, 1e-3f);
    EXPECT_NEAR(p.z, 50.f + 5.f * tw.dt, 1e-3f);
}

TEST_F(WalkTest, ARouteThatChangesShapeKeepsTheCharacterWhereItIs) {
    MakePlayer();
    StartWalking();
    tw.Advance(1.f);
    // The route is moved 10 units back: the character is now 10 units further along it.
    const float before = follower->distanceTravelled;
    // Example: after about 5 units the character stands near z = 5. With the start now at z = -10
    // that is 15 units along, and the next frame adds its own step. Keeping the old distance would
    // have pulled the character back by 10.
    route->GetObject()->transform().SetPosition({0, 0, -10});
    tw.Step();
    EXPECT_NEAR(follower->distanceTravelled, before + 10.f + 5.f * tw.dt, 0.1f);
}

TEST_F(WalkTest, WithoutARouteTheCharacterStaysPut) {
    MakePlayer();
    route->GetObject()->SetActive(false);
    Destroy(route->GetObject());
    // The fixture's pointer is dropped along with the object, so nothing reads it after the
    // destroy.
    route = nullptr;
    tw.Step();
    StartWalking();
    tw.Advance(0.5f);
    EXPECT_FLOAT_EQ(Z(), 0.f);
}

TEST_F(WalkTest, KickStopHaltsForOneSecondWithoutCombat) {
    MakePlayer();
    StartWalking();
    tw.Advance(0.3f);
    // No KickBox is involved here, so the test sets the flag itself, before the raise whose
    // handlers run at once.
    controller->kickOpen = true;
    EventManager::OnStopForKick.Raise();
    EXPECT_FALSE(follower->Enabled());
    EXPECT_FALSE(controller->isMoving);
    EXPECT_TRUE(kickLeg->ActiveSelf());
    const float z = Z();
    tw.Advance(0.9f);
    EXPECT_FLOAT_EQ(Z(), z);
    EXPECT_FALSE(shooting->Enabled());
    tw.Advance(0.2f);
    EXPECT_TRUE(follower->Enabled());
    EXPECT_FALSE(kickLeg->ActiveSelf());
    EXPECT_GT(Z(), z);
    EXPECT_EQ(bus.Count("OnPlayerInStopArea"), 0);
}

TEST_F(WalkTest, FirstCombatLevelStopsAndOpensCombatOnTheFirstTap) {
    MakeGameManager();
    MakePlayer([](PlayerController* pc) { pc->firstCombat = true; });
    EXPECT_FALSE(shooting->Enabled());
    tw.Tap(540, 900);
    EXPECT_EQ(bus.Count("OnGameStart"), 1);
    EXPECT_EQ(bus.Count("OnPlayerInStopArea"), 1);
    // Open straight after the tap, with no delay as at a stop area on the walk.
    EXPECT_TRUE(shooting->Enabled());
    EXPECT_TRUE(rig->Enabled());
    tw.Advance(0.5f);
    EXPECT_FALSE(follower->Enabled());
    EXPECT_FLOAT_EQ(Z(), 0.f);
}

TEST_F(WalkTest, FastPacedLevelNeverStartsTheWalk) {
    MakePlayer();
    // Changed after the player was created, so the mode has to take effect at game start.
    combat->combatMode = SelectCombatMode::FastPaced;
    StartWalking();
    EXPECT_FALSE(movement->Enabled());
    // This event would normally restart the walk; in this mode it must not.
    EventManager::OnPlayerExitStopArea.Raise();
    tw.Advance(0.5f);
    EXPECT_FALSE(follower->Enabled());
}

// The area is cleared while the character stands in it: the exit waits 0.2 s, turns back
// along the route in smoothExitValue s, re-centres the camera over 1 s, then walks on.
TEST_F(WalkTest, SmoothExitTurnsBackAndRestartsTheWalk) {
    MakePlayer();
    StartWalking();
    EventManager::OnPlayerInStopArea.Raise();
    player->transform().SetEulerAngles({0, 90, 0});
    aimCamera->transform().SetLocalEulerAngles({-10, 30, 0});
    // No area was entered, so the turn time an area would hand over is set by hand.
    path->smoothExitValue = 0.5f;
    bus.Clear();
    EventManager::OnEnemyAreaClear.Raise();
    tw.Advance(0.15f);
    EXPECT_NEAR(Yaw(player->transform().Rotation()), 90.f, 1e-3f);  // still waiting
    // 0.7 s in all: the 0.2 s wait plus the 0.5 s turn. The exit event and the restart come as the
    // turn ends, before the camera is centred.
    tw.Advance(0.55f);
    EXPECT_NEAR(Yaw(player->transform().Rotation()), 0.f, 0.5f);
    EXPECT_TRUE(follower->Enabled());
    EXPECT_EQ(bus.Count("OnPlayerExitStopArea"), 1);
    // 1.75 s in all, just past the 1.7 s at which the camera's one-second centring ends.
    tw.Advance(1.05f);
    EXPECT_NEAR(math::Angle(aimCamera->transform().LocalRotation(), quat(1, 0, 0, 0)), 0.f, 0.1f);
}

TEST_F(WalkTest, TwoSmoothExitsEndInOneWalkRestart) {
    MakePlayer();
    StartWalking();
    tw.Advance(0.5f);
    EventManager::OnPlayerInStopArea.Raise();
    player->transform().SetEulerAngles({0, -70, 0});
    const float stoppedAt = follower->distanceTravelled;
    bus.Clear();
    // The group's last death and the area each raise it.
    EventManager::OnEnemyAreaClear.Raise();
    EventManager::OnEnemyAreaClear.Raise();
    ASSERT_TRUE(StepUntil([&] { return bus.Count("OnPlayerExitStopArea") > 0; }, 2.f));
    // The wait ends on the first frame with an exit, and both are already there, so the two exits
    // finish together.
    EXPECT_EQ(bus.Count("OnPlayerExitStopArea"), 2);
    tw.Advance(1.f);
    // Walking once, at the route's speed, facing along it.
    EXPECT_TRUE(controller->isMoving);
    // Two walks running at once would cover about 10 units in this second instead of 5.
    EXPECT_NEAR(follower->distanceTravelled - stoppedAt, 5.f * (1.f + tw.dt), 0.1f);
    EXPECT_NEAR(Yaw(player->transform().Rotation()), 0.f, 0.5f);
    EXPECT_FLOAT_EQ(arms->GetFloat("Speed"), 1.f);
}

TEST_F(WalkTest, SpeedEndsAtTheLastTargetAfterQuickStartsAndStops) {
    MakePlayer();
    // Each call starts a new change of Speed while the last one may still be running. An older one
    // left alive could finish late and overwrite the final target of 0.
    anim->StartWalk();
    tw.Step();
    anim->StopWalk();
    anim->StartWalk();
    tw.Step();
    anim->StopWalk();
    tw.Advance(0.5f);
    EXPECT_FLOAT_EQ(arms->GetFloat("Speed"), 0.f);
    EXPECT_FALSE(cameraRig->GetBool("Walk"));
}

TEST_F(WalkTest, TimelineHooksHideAndRestoreTheStart) {
    GameManager* gm = MakeGameManager();
    gm->isGamePlayable = false;
    UIManager* ui = MakeHud();
    MakePlayer([](PlayerController* pc) { pc->timelineStart = true; });
    // The menu is hidden shortly after the start and not at once, hence the short wait.
    tw.Advance(0.12f);
    EXPECT_FALSE(ui->mainMenu->ActiveSelf());
    EXPECT_EQ(bus.Count("AimClose"), 1);
    controller->TimelineFinish();
    EXPECT_TRUE(gm->isGamePlayable);
    EXPECT_TRUE(ui->mainMenu->ActiveSelf());
    EXPECT_EQ(bus.Names().back(), "AimOpen");
}

TEST_F(WalkTest, DamageGoesToTheHealth) {
    MakePlayer();
    // Read first, so the test does not depend on the starting health.
    const int before = health->playerHealth;
    controller->DamagePlayer(7);
    EXPECT_EQ(health->playerHealth, before - 7);
}

}  // namespace
}  // namespace player_test
