/*
 * Starts and stops the walk by enabling and disabling the RouteFollower, keeping
 * PlayerController::isMoving and the arms' walk animation in step with it. MoveStart and MoveStop
 * answer the stop-area events, and MoveStart is also called directly when a level opens with a
 * walk. A kick stop is a timed halt that runs as a routine and ends in MoveStart.
 */
#include "player/PlayerMovement.h"

#include "core/EventManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Registry.h"
#include "player/PlayerAnimatorController.h"
#include "player/PlayerController.h"
#include "player/RouteFollower.h"

using namespace platform;

RAILSHOT_COMPONENT(PlayerMovement) {
    t.Op("MoveStart", &PlayerMovement::MoveStart);
    t.Op("MoveStop", &PlayerMovement::MoveStop);
    t.Op("StopForKick", &PlayerMovement::StopForKick);
}

// Tries the collider's own object first, then the object of the rigidbody it is attached to, so a
// collider on a child part still counts as the character. Null input gives null.
PlayerMovement* PlayerMovement::OfBody(const Collider* other) {
    if (!other) return nullptr;
    if (auto* m = other->GetObject()->GetComponent<PlayerMovement>()) return m;
    if (Rigidbody* body = other->attachedRigidbody())
        return body->GetObject()->GetComponent<PlayerMovement>();
    return nullptr;
}

void PlayerMovement::FindFollower() {
    if (!routeFollower) routeFollower = GetComponent<RouteFollower>();
}

// The follower is looked up at creation too, so a stop that comes before this component's
// first frame still finds it.
void PlayerMovement::Awake() {
    FindFollower();
}
void PlayerMovement::Start() {
    FindFollower();
}

void PlayerMovement::OnEnable() {
    EventManager::OnPlayerInStopArea.Subscribe(this, &PlayerMovement::MoveStop);
    EventManager::OnPlayerExitStopArea.Subscribe(this, &PlayerMovement::MoveStart);
    EventManager::OnStopForKick.Subscribe(this, &PlayerMovement::StopForKick);
}

void PlayerMovement::OnDisable() {
    EventManager::OnPlayerInStopArea.Unsubscribe(this, &PlayerMovement::MoveStop);
    EventManager::OnPlayerExitStopArea.Unsubscribe(this, &PlayerMovement::MoveStart);
    EventManager::OnStopForKick.Unsubscribe(this, &PlayerMovement::StopForKick);
}

// Only the arms are told to leave cover here; PlayerController::inCover is untouched, so
// OnCoverExit must have been raised before if the player was in cover.
void PlayerMovement::MoveStart() {
    if (RouteFollower* f = routeFollower.Get()) f->SetEnabled(true);
    PlayerAnimatorController* anim = PlayerAnimatorController::instance.Get();
    if (anim) anim->CoverOut();
    if (PlayerController* pc = PlayerController::instance.Get()) {
        pc->canCover = false;
        pc->isMoving = true;
        pc->CloseCombatMode();
    }
    if (anim) anim->StartWalk();
    // The animation driver's ShootStop answers this, so an automatic gun's held "Shoot" flag is
    // not carried into the walk.
    EventManager::MachineGunShootStop.Raise();
}

// Leaves combat as it is; whoever stops the walk for a fight opens combat separately, as
// GameStartEvent does.
void PlayerMovement::MoveStop() {
    if (RouteFollower* f = routeFollower.Get()) f->SetEnabled(false);
    if (PlayerController* pc = PlayerController::instance.Get()) pc->isMoving = false;
    if (PlayerAnimatorController* anim = PlayerAnimatorController::instance.Get()) anim->StopWalk();
}

void PlayerMovement::StopForKick() {
    StartRoutine(KickStop());
}

Routine PlayerMovement::KickStop() {
    if (RouteFollower* f = routeFollower.Get()) f->SetEnabled(false);
    if (PlayerController* pc = PlayerController::instance.Get()) pc->isMoving = false;
    if (PlayerAnimatorController* anim = PlayerAnimatorController::instance.Get()) {
        anim->StopWalk();
        anim->Kick(true);
    }
    co_await Wait(kKickSeconds);
    // Looked up again because the driver may have been destroyed during the one-second wait.
    if (PlayerAnimatorController* anim = PlayerAnimatorController::instance.Get())
        anim->Kick(false);
    // Called directly, not through OnPlayerExitStopArea, so other listeners of that event hear
    // nothing of a kick stop.
    MoveStart();
}
