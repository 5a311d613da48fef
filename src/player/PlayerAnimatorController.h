#pragma once
// Drives the first-person arms-and-gun animation, the camera rig's walk bob and the kick leg.
// Walk starts and stops ease the arms' "Speed" towards 1 or 0; cover sets "Cover"; shots fire
// "Shoot" (held as a flag while an automatic gun streams); reloads fire "Reload"; a kick plays
// on the leg (and on the arms when the leg is shown); death and the win play their clips.
#include <string>
#include <vector>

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
    // The arms' controller is now this one (a gun model brings its own).
    void SetAnimator(platform::Animator* animator);
    // The same for scene data: the object that carries the animator.
    void SetAnimatorObject(platform::Object* holder);

    // Bus handlers.
    void Shoot();      // OnShoot
    void ShootStop();  // MachineGunShootStop
    void Reload();     // OnReload
    void CoverIn();
    void CoverOut();
    void PlayerDeath();
    void CoolAnim();

    // The three animators this driver sets parameters on.
    enum class Part { Arms, CameraRig, KickLeg };
    // The parameters this driver sets on `part` that `controller` lacks or has of another kind,
    // as "Name (kind)"; empty when it has them all. "Shoot" may be a trigger or, for automatic
    // guns, a flag. Scenes are checked with it (railshot --validate).
    static std::vector<std::string> MissingParameters(
        const platform::AnimatorController& controller, Part part);

    // The speed change ends once it is this close to its target.
    static constexpr float kSpeedEpsilon = 0.01f;

private:
    platform::Routine SpeedChange(float target);
    void ChangeSpeedTowards(float target);
    platform::RoutineHandle speedChange_;
};
