#pragma once
// The crosshair that matches the current gun's style: the shotgun's wide ring for a shotgun,
// the one-shot crosshair for every other gun. It shows only while the player can aim: play has
// begun and the level is not over, the character is alive and fighting at a stop area (the
// aiming rig is on), the HUD is up and no stick is in hand. So it is not over the start menu,
// the walk, a death or the finish. A timeline or a boss cut-in may close it (AimClose) until
// the next AimOpen or gun change.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class FPSCameraController;

class AimCanvasController : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> oneShotAim;
    platform::Ref<platform::Object> shotgunAim;
    platform::Ref<platform::Object> rifleAim;  // only ever hidden
    // The crosshair shown now.
    platform::Ref<platform::Object> currentAim;
    // The aiming rig whose being on means aiming is possible; found at start when unset.
    platform::Ref<FPSCameraController> aimingRig;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Shows the chosen crosshair exactly while aiming is possible.
    void LateUpdate() override;

    // OnWeaponSet, OnDynamiteThrowed, AimOpen: the current gun's crosshair.
    void ChangeAim();
    // OnUsingDynamite: hide the shown crosshair.
    void CloseAim();
    // AimClose: hide all three.
    void AllClose();

    // Play is on and the player can turn the view and shoot now.
    bool AimingPossible() const;

private:
    void Show(bool shown);
    bool closed_ = false;  // AimClose is in force
};
