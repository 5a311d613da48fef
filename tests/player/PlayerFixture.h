#pragma once
// A small walking level for the player's tests: a straight route along +z, the character
// (kinematic body, capsule, the player's components, an aiming pivot, animators), stop areas,
// enemy groups, and stand-ins for the components that later subsystems bring.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/GameManager.h"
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
#include "player/CombatMode.h"
#include "player/EnemyParent.h"
#include "player/FastPacedCombat.h"
#include "player/KickBox.h"
#include "player/LookAtPose.h"
#include "player/PlayerAnimatorController.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"
#include "player/PlayerPathController.h"
#include "player/RouteFollower.h"
#include "player/StopBox.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"
#include "weapons/WeaponManager.h"

namespace player_test {

using namespace platform;

// What the stand-ins were asked to do, in order: "Type.Operation".
std::vector<std::string>& Journal();

// Stand-ins for components of later subsystems, registered under the real names only while
// those are not built. A test that needs one skips itself once the real type is there.
bool StandInRegistered(const char* typeName);
Component* AddStandIn(Object* on, const char* typeName);

// Yaw of a rotation in degrees, in (-180, 180].
float Yaw(const quat& q);

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Skips the test unless the stand-ins of these types are the registered ones.
    bool NeedStandIns(std::initializer_list<const char*> types);

    // A straight route along +z from z = 0 to z = `length`.
    SplinePath* MakeRoute(const std::string& name, vec3 start = {0, 0, 0}, float length = 100.f);
    // The character at the route's start; components configured by `configure` before the
    // creation hooks run.
    void MakePlayer(const std::function<void(PlayerController*)>& configure = {});
    // A stop area across the route at z, facing `yaw`.
    StopBox* MakeStop(const std::string& name, float z, float yaw = 0.f,
                      const std::function<void(StopBox*)>& configure = {});
    // An enemy group of `enemies` stand-in enemies (each with a detection stand-in).
    EnemyParent* MakeGroup(const std::string& name, StopBox* box, int enemies);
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
    Component* shooting = nullptr;  // StopActionCombat stand-in (when registered)
    Component* rig = nullptr;       // FPSCameraController stand-in (when registered)
};

}  // namespace player_test
