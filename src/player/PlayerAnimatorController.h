#pragma once
// Drives the first-person arms-and-gun animation, the camera rig's walk bob and the kick leg.
// Walk starts and stops ease the arms' "Speed" towards 1 or 0; cover sets "Cover"; a kick
// plays on the leg (and on the arms when the leg is shown); death and the win play their
// clips. Shots and reloads are added with the rest of the arms' reactions.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class PlayerAnimatorController : public platform::Component {
public:
    // The character's animation driver (set at creation).
    static inline platform::Ref<PlayerAnimatorController> instance;

    // Scene data.
    platform::Ref<platform::Animator> gunAnimatior;    // arms and gun
    platform::Ref<platform::Animator> cameraAnimator;  // camera rig
    platform::Ref<platform::Object> kick;              // kick leg rig, with its own animator
    platform::Ref<platform::Object> kickRenderer;      // the visible leg inside `kick`
    float smoothTime = 0.01f;

    float currentSpeed = 0.f;
    float speedVelocity = 0.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void StartWalk();
    void StopWalk();
    // true: plays the kick (with the leg shown when PlayerController.kickOpen); false: hides it.
    void Kick(bool show);
    void SetAnimator(platform::Animator* animator);

    // Bus handlers.
    void CoverIn();
    void CoverOut();
    void PlayerDeath();
    void CoolAnim();

    // The speed change ends once it is this close to its target.
    static constexpr float kSpeedEpsilon = 0.01f;

private:
    platform::Routine SpeedChange(float target);
    void ChangeSpeedTowards(float target);
    platform::RoutineHandle speedChange_;
};
