/*
 * Picks a crosshair when the gun or the hand changes, and decides each frame whether it may be
 * seen. Events choose currentAim through ChangeAim, while LateUpdate asks AimingPossible and shows
 * or hides that choice. The closed_ flag overrides the per-frame check: AllClose sets it and
 * ChangeAim clears it.
 */
#include "hud/AimCanvasController.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "hud/UIManager.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "player/FPSCameraController.h"
#include "player/PlayerController.h"
#include "weapons/WeaponController.h"

namespace {
// Touches the object only when its own active flag differs, so the call made each frame from
// LateUpdate does not switch anything needlessly. An unset reference is skipped.
void Set(const platform::Ref<platform::Object>& o, bool shown) {
    if (platform::Object* obj = o.Get(); obj && obj->ActiveSelf() != shown) obj->SetActive(shown);
}
}  // namespace

void AimCanvasController::Start() {
    if (!aimingRig) aimingRig = GetWorld()->FindObjectOfType<FPSCameraController>(true);
}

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

// Hides all three before currentAim is replaced, since Show reaches only the current one and the
// old crosshair would stay on screen. With no weapon controller the one-shot crosshair is chosen.
void AimCanvasController::ChangeAim() {
    Set(oneShotAim, false);
    Set(shotgunAim, false);
    Set(rifleAim, false);
    const WeaponController* weapon = WeaponController::instance.Get();
    const bool shotgun = weapon && weapon->currentShootStyle == ShootType::Shotgun;
    currentAim = shotgun ? shotgunAim : oneShotAim;
    closed_ = false;
    Show(AimingPossible());
}

// Leaves closed_ alone, unlike AllClose. The crosshair stays hidden because AimingPossible refuses
// while isDynamiteUsing is set, and LateUpdate brings it back by itself once that flag clears.
void AimCanvasController::CloseAim() {
    Set(currentAim, false);
}

void AimCanvasController::AllClose() {
    closed_ = true;
    Set(oneShotAim, false);
    Set(shotgunAim, false);
    Set(rifleAim, false);
}

void AimCanvasController::LateUpdate() {
    if (!closed_) Show(AimingPossible());
}

void AimCanvasController::Show(bool shown) {
    Set(currentAim, shown);
}

// Without a game manager the answer is no, but an unset HUD, player, weapon or rig merely skips
// its own test. The checks read live state, so no event is needed when one of them changes.
bool AimCanvasController::AimingPossible() const {
    const GameManager* gm = GameManager::instance.Get();
    if (!gm || !gm->isGameStart || gm->isGameFinish || !gm->isGamePlayable) return false;
    // The win and fail sequences take the HUD down at once, before the level is marked over.
    if (const UIManager* ui = UIManager::instance.Get())
        if (const platform::Object* hud = ui->inGameUI.Get(); hud && !hud->ActiveInHierarchy())
            return false;
    if (const PlayerController* pc = PlayerController::instance.Get(); pc && pc->isDeath)
        return false;
    if (const WeaponController* w = WeaponController::instance.Get(); w && w->isDynamiteUsing)
        return false;
    // Walking between areas the rig is off: nothing to aim with.
    if (const FPSCameraController* rig = aimingRig.Get(); rig && !rig->IsActiveAndEnabled())
        return false;
    return true;
}

RAILSHOT_COMPONENT(AimCanvasController) {
    t.Field("oneShotAim", &AimCanvasController::oneShotAim)
        .Field("shotgunAim", &AimCanvasController::shotgunAim)
        .Field("rifleAim", &AimCanvasController::rifleAim)
        .Field("currentAim", &AimCanvasController::currentAim)
        .Field("aimingRig", &AimCanvasController::aimingRig);
    t.Op("ChangeAim", &AimCanvasController::ChangeAim)
        .Op("CloseAim", &AimCanvasController::CloseAim)
        .Op("AllClose", &AimCanvasController::AllClose);
}
