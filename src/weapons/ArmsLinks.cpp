// Tells the player's arms about the current gun: the player is built before the weapons, so its
// animation driver asks through PlayerAnimatorController::links, filled in here.
#include "player/PlayerAnimatorController.h"
#include "weapons/WeaponController.h"

namespace {

bool CurrentGunIsAutomatic() {
    const WeaponController* c = WeaponController::instance.Get();
    return c && c->currentShootStyle == ShootType::Automatic;
}

platform::Object* MuzzlePoint() {
    const WeaponController* c = WeaponController::instance.Get();
    return c ? c->GunShootVFXPose() : nullptr;
}

[[maybe_unused]] const bool kArmsLinked = [] {
    PlayerAnimatorController::links.currentGunIsAutomatic = &CurrentGunIsAutomatic;
    PlayerAnimatorController::links.muzzlePoint = &MuzzlePoint;
    return true;
}();

}  // namespace
