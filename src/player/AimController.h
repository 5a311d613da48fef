#pragma once
// On the crosshair: kicks it (the animation trigger "Shoot") every time the gun accounts a shot.
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class WeaponController;

class AimController : public platform::Component {
public:
    // Both found at start: the crosshair's animator on this object, and the character's gun.
    platform::Ref<platform::Animator> animator;
    platform::Ref<WeaponController> weaponController;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // On AimAnimation: reset, then set, the trigger "Shoot".
    void ShootEvent();
};
