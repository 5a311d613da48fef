/*
 * Fires the crosshair's shot animation on each AimAnimation event, listening only while enabled.
 */
#include "player/AimController.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "weapons/WeaponController.h"

using namespace platform;

RAILSHOT_COMPONENT(AimController) {
    t.Op("ShootEvent", &AimController::ShootEvent);
}

void AimController::Start() {
    animator = GetComponent<Animator>();
    weaponController = WeaponController::instance;
}

void AimController::OnEnable() {
    EventManager::AimAnimation.Subscribe(this, &AimController::ShootEvent);
}

void AimController::OnDisable() {
    // Names the same target and method as the Subscribe call, so enabling again does not add a
    // second subscription.
    EventManager::AimAnimation.Unsubscribe(this, &AimController::ShootEvent);
}

void AimController::ShootEvent() {
    // A shot raised before Start still finds the animator.
    Animator* a = animator.Get();
    // Used for this call only; the animator field is left for Start to fill.
    if (!a) a = GetComponent<Animator>();
    if (!a) return;
    a->ResetTrigger("Shoot");
    a->SetTrigger("Shoot");
}
