#pragma once
// A small walking level for the player's tests: a straight route along +z, the character
// (kinematic body, capsule, the player's components, an aiming pivot, animators), stop areas,
// enemy groups and, where a test asks for it, the HUD's cover buttons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyDetecting.h"
#include "hud/UIManager.h"
#include "level/Door.h"
#include "platform/anim/Animator.h"
#include "platform/path/SplinePath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "player/CombatMode.h"
#include "player/CoverButtons.h"
#include "player/EnemyParent.h"
#include "player/FPSCameraController.h"
#include "player/FastPacedCombat.h"
#include "player/KickBox.h"
#include "player/LookAtPose.h"
#include "player/PlayerAnimatorController.h"
#include "player/PlayerController.h"
#include "player/PlayerCoverController.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMovement.h"
#include "player/PlayerPathController.h"
#include "player/RouteFollower.h"
#include "player/StopActionCombat.h"
#include "player/StopBox.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"
#include "weapons/WeaponManager.h"

namespace player_test {

using namespace platform;

// Yaw of a rotation in degrees, in (-180, 180].
float Yaw(const quat& q);

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A straight route along +z from z = 0 to z = `length`.
    SplinePath* MakeRoute(const std::string& name, vec3 start = {0, 0, 0}, float length = 100.f);
    // The character at the route's start; components configured by `configure` before the
    // creation hooks run.
    void MakePlayer(const std::function<void(PlayerController*)>& configure = {});
    // A stop area across the route at z, facing `yaw`.
    StopBox* MakeStop(const std::string& name, float z, float yaw = 0.f,
                      const std::function<void(StopBox*)>& configure = {});
    // An enemy group of `enemies` bare enemies (a controller and its detection each).
    EnemyParent* MakeGroup(const std::string& name, StopBox* box, int enemies);
    // The level's UI manager with its start menu and the cover panel (hidden, with both
    // cover buttons).
    UIManager* MakeHud();
    // A level manager whose start menu is open, so the first tap starts play.
    GameManager* MakeGameManager();

    // Starts play (OnGameStart) and steps one frame.
    void StartWalking();
    // Steps frames until `done` holds or `seconds` pass; true when it held.
    bool StepUntil(const std::function<bool()>& done, float seconds);
    float Z() const { return player->transform().Position().z; }

    test::TestWorld tw;
    test::BusRecorder bus;
    SplinePath* route = nullptr;
    Object* player = nullptr;
    PlayerController* controller = nullptr;
    PlayerMovement* movement = nullptr;
    RouteFollower* follower = nullptr;
    PlayerPathController* path = nullptr;
    PlayerAnimatorController* anim = nullptr;
    CombatMode* combat = nullptr;
    Object* aimCamera = nullptr;
    Animator* arms = nullptr;
    Animator* cameraRig = nullptr;
    Object* kickLeg = nullptr;
    StopActionCombat* shooting = nullptr;
    FPSCameraController* rig = nullptr;
    PlayerCoverController* cover = nullptr;
    PlayerHealth* health = nullptr;
};

}  // namespace player_test
