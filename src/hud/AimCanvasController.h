#pragma once
// The crosshair that matches the current gun's style: the shotgun's wide ring for a shotgun,
// the one-shot crosshair for every other gun. It hides while dynamite is in hand and while a
// timeline or a boss cut-in asks for no crosshair.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AimCanvasController : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> oneShotAim;
    platform::Ref<platform::Object> shotgunAim;
    platform::Ref<platform::Object> rifleAim;  // only ever hidden
    // The crosshair shown now.
    platform::Ref<platform::Object> currentAim;

    void OnEnable() override;
    void OnDisable() override;

    // OnWeaponSet, OnDynamiteThrowed, AimOpen: show the current gun's crosshair.
    void ChangeAim();
    // OnUsingDynamite: hide the shown crosshair.
    void CloseAim();
    // AimClose: hide all three.
    void AllClose();
};
