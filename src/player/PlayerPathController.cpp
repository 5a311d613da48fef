#include "player/PlayerPathController.h"

#include "core/EventManager.h"
#include "platform/path/SplinePath.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/PlayerCoverController.h"
#include "player/RouteFollower.h"

using namespace platform;

RAILSHOT_COMPONENT(PlayerPathController) {
    t.Field("AimCamera", &PlayerPathController::AimCamera);
    t.Field("smoothExitValue", &PlayerPathController::smoothExitValue);
    t.Field("routeFollower", &PlayerPathController::routeFollower);
    t.Op("OpenCombatMode", &PlayerPathController::OpenCombatMode);
    t.Op("LookPathRotation", &PlayerPathController::LookPathRotation);
    t.Op("SetNewPath", &PlayerPathController::SetNewPath);
    t.Op("ChangeRot", &PlayerPathController::ChangeRot);
}

PlayerPathController* PlayerPathController::Find() {
    if (PlayerController* pc = PlayerController::instance.Get())
        if (auto* p = pc->GetComponent<PlayerPathController>()) return p;
    World* world = World::Current();
    return world ? world->FindObjectOfType<PlayerPathController>() : nullptr;
}

RouteFollower* PlayerPathController::Follower() {
    if (!routeFollower) routeFollower = GetWorld()->FindObjectOfType<RouteFollower>(true);
    return routeFollower.Get();
}

void PlayerPathController::Start() {
    Follower();
}

void PlayerPathController::OnEnable() {
    EventManager::OnEnemyAreaClear.Subscribe(this, &PlayerPathController::LookPathRotation);
}

void PlayerPathController::OnDisable() {
    EventManager::OnEnemyAreaClear.Unsubscribe(this, &PlayerPathController::LookPathRotation);
}

void PlayerPathController::LookStopBoxRotation(Object* pose, float duration, bool openCombat) {
    Tweens::Kill(GetObject(), false, TweenProperty::Rotation);
    if (pose) Tweens::Rotate(transform(), pose->transform().Rotation(), duration);
    if (openCombat) Invoke(kCombatOpenDelay, [this] { OpenCombatMode(); });
}

void PlayerPathController::OpenCombatMode() {
    if (PlayerController* pc = PlayerController::instance.Get()) pc->OpenCombatMode();
}

void PlayerPathController::LookPathRotation() {
    StartRoutine(SmoothExit());
}

Routine PlayerPathController::SmoothExit() {
    // 1. Out of cover and its buttons, back to the standing pose for the walk.
    if (PlayerController* pc = PlayerController::instance.Get(); pc && pc->inCover) {
        // Still in cover: leave it the way the cover-out button does, so the controller, the
        // arms and the cover slide all hear it (or the walk goes on with the player immune).
        EventManager::OnCoverExit.Raise();
        // The area is clear: leaving cover does not reopen combat for the walk.
        pc->CloseCombatMode();
    }
    if (auto* cover = GetComponent<PlayerCoverController>()) {
        cover->CloseCoverUI();
        cover->CoverExitForWalkStart();
    }
    co_await Wait(kExitWait);
    // 2. Turn back along the route. A second exit running alongside (the area-clear event
    // comes twice) loses its tweens to this one; both end in the same walk restart.
    Tweens::Kill(GetObject(), false, TweenProperty::Rotation);
    RouteFollower* follower = Follower();
    if (SplinePath* route = follower ? follower->route.Get() : nullptr) {
        const quat along = route->GetRotationAtDistance(follower->distanceTravelled,
                                                        follower->endOfPathInstruction);
        Tweens::Rotate(transform(), along, smoothExitValue);
    }
    co_await Wait(smoothExitValue);
    // 3. Re-centre the aiming camera.
    if (Object* aim = AimCamera.Get()) {
        Tweens::Kill(aim);
        Tweens::LocalRotate(aim->transform(), quat(1, 0, 0, 0), kCameraRecentre);
        Tweens::LocalMove(aim->transform(), vec3(0), kCameraRecentre);
    }
    EventManager::OnPlayerExitStopArea.Raise();
}

void PlayerPathController::SetNewPath(Object* path) {
    RouteFollower* follower = Follower();
    if (!follower) return;
    follower->SetRoute(path ? path->GetComponent<SplinePath>() : nullptr);
}

void PlayerPathController::ChangeRot(float time) {
    if (RouteFollower* follower = Follower()) follower->ChangeRotation(time);
}
