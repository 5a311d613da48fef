#include "hud/AimCanvasController.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "weapons/WeaponController.h"

namespace {
void Show(const platform::Ref<platform::Object>& o, bool shown) {
    if (platform::Object* obj = o.Get()) obj->SetActive(shown);
}
}  // namespace

void AimCanvasController::OnEnable() {
    EventManager::OnWeaponSet.Subscribe(this, &AimCanvasController::ChangeAim);
    EventManager::OnDynamiteThrowed.Subscribe(this, &AimCanvasController::ChangeAim);
    EventManager::AimOpen.Subscribe(this, &AimCanvasController::ChangeAim);
    EventManager::OnUsingDynamite.Subscribe(this, &AimCanvasController::CloseAim);
    EventManager::AimClose.Subscribe(this, &AimCanvasController::AllClose);
}

void AimCanvasController::OnDisable() {
    EventManager::OnWeaponSet.Unsubscribe(this, &AimCanvasController::ChangeAim);
    EventManager::OnDynamiteThrowed.Unsubscribe(this, &AimCanvasController::ChangeAim);
    EventManager::AimOpen.Unsubscribe(this, &AimCanvasController::ChangeAim);
    EventManager::OnUsingDynamite.Unsubscribe(this, &AimCanvasController::CloseAim);
    EventManager::AimClose.Unsubscribe(this, &AimCanvasController::AllClose);
}

void AimCanvasController::ChangeAim() {
    AllClose();
    const WeaponController* weapon = WeaponController::instance.Get();
    const bool shotgun = weapon && weapon->currentShootStyle == ShootType::Shotgun;
    currentAim = shotgun ? shotgunAim : oneShotAim;
    Show(currentAim, true);
}

void AimCanvasController::CloseAim() {
    Show(currentAim, false);
}

void AimCanvasController::AllClose() {
    Show(oneShotAim, false);
    Show(shotgunAim, false);
    Show(rifleAim, false);
}

RAILSHOT_COMPONENT(AimCanvasController) {
    t.Field("oneShotAim", &AimCanvasController::oneShotAim)
        .Field("shotgunAim", &AimCanvasController::shotgunAim)
        .Field("rifleAim", &AimCanvasController::rifleAim)
        .Field("currentAim", &AimCanvasController::currentAim);
    t.Op("ChangeAim", &AimCanvasController::ChangeAim)
        .Op("CloseAim", &AimCanvasController::CloseAim)
        .Op("AllClose", &AimCanvasController::AllClose);
}
