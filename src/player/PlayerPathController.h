#pragma once
// Turns the character to stop poses and runs the smooth exit that hands it back to the route:
// cover left, a short pause, a turn back along the route, the aiming camera re-centred, then
// OnPlayerExitStopArea.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class RouteFollower;

class PlayerPathController : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> AimCamera;  // the aiming camera's pivot
    float smoothExitValue = 0.4f;  // seconds of the turn back; each stop area sets its own
    // Found in the scene at start unless set.
    platform::Ref<RouteFollower> routeFollower;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The character's path controller: on the player's character, else the scene's first.
    static PlayerPathController* Find();

    // Turns the character to the pose's world orientation over `duration` (the shortest way);
    // with `openCombat`, combat opens 0.1 s later.
    void LookStopBoxRotation(platform::Object* pose, float duration, bool openCombat);
    void OpenCombatMode();
    // Bus handler (OnEnemyAreaClear): starts the smooth exit.
    void LookPathRotation();
    // The follower walks `path` from its start (scene actions).
    void SetNewPath(platform::Object* path);
    void ChangeRot(float time);

    static constexpr float kCombatOpenDelay = 0.1f;
    static constexpr float kExitWait = 0.2f;
    static constexpr float kCameraRecentre = 1.f;

private:
    platform::Routine SmoothExit();
    RouteFollower* Follower();
};
