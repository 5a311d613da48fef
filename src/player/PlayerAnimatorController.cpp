/*
 * Turns game events and direct calls into animator parameters for the arms, the camera and the
 * kicking leg. While enabled it listens for shots, reloads, cover, death and the win; walking,
 * kicking and swapping the arms animator come in as calls. Walking blends a speed over several
 * frames in a routine, while the other reactions set a bool or trigger at once. Unset animators
 * are skipped. A scene check at the end compares the assigned controllers with the parameters used
 * here.
 */
#include "player/PlayerAnimatorController.h"

#include <cmath>

#include "core/EventManager.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/Math.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "player/PlayerController.h"
#include "weapons/WeaponController.h"

using namespace platform;

RAILSHOT_COMPONENT(PlayerAnimatorController) {
    t.Field("gunAnimatior", &PlayerAnimatorController::gunAnimatior);
    t.Field("cameraAnimator", &PlayerAnimatorController::cameraAnimator);
    t.Field("kick", &PlayerAnimatorController::kick);
    t.Field("kickRenderer", &PlayerAnimatorController::kickRenderer);
    t.Field("smoothTime", &PlayerAnimatorController::smoothTime);
    t.Op("StartWalk", &PlayerAnimatorController::StartWalk);
    t.Op("StopWalk", &PlayerAnimatorController::StopWalk);
    t.Op("Kick", &PlayerAnimatorController::Kick);
    t.Op("SetAnimator", &PlayerAnimatorController::SetAnimatorObject);
    t.Op("Shoot", &PlayerAnimatorController::Shoot);
    t.Op("ShootStop", &PlayerAnimatorController::ShootStop);
    t.Op("Reload", &PlayerAnimatorController::Reload);
    t.Op("CoverIn", &PlayerAnimatorController::CoverIn);
    t.Op("CoverOut", &PlayerAnimatorController::CoverOut);
    t.Op("PlayerDeath", &PlayerAnimatorController::PlayerDeath);
    t.Op("CoolAnim", &PlayerAnimatorController::CoolAnim);
}

namespace {
// The gun in hand streams its shots (no weapon controller: a single-shot gun).
WeaponController* AutomaticGun() {
    // Returns null for a gun that is not automatic as well as for a missing controller, so callers
    // need a single test.
    WeaponController* c = WeaponController::instance.Get();
    return c && c->currentShootStyle == ShootType::Automatic ? c : nullptr;
}
}  // namespace

void PlayerAnimatorController::Awake() {
    instance = this;
}

void PlayerAnimatorController::OnDestroy() {
    // Clears the shared reference only if it still points here, so destroying an older instance
    // does not drop a newer one that has since woken.
    if (instance.Get() == this) instance = nullptr;
}

void PlayerAnimatorController::OnEnable() {
    EventManager::OnShoot.Subscribe(this, &PlayerAnimatorController::Shoot);
    EventManager::MachineGunShootStop.Subscribe(this, &PlayerAnimatorController::ShootStop);
    EventManager::OnReload.Subscribe(this, &PlayerAnimatorController::Reload);
    EventManager::OnCoverIn.Subscribe(this, &PlayerAnimatorController::CoverIn);
    EventManager::OnCoverExit.Subscribe(this, &PlayerAnimatorController::CoverOut);
    EventManager::OnPlayerDeath.Subscribe(this, &PlayerAnimatorController::PlayerDeath);
    EventManager::OnWin.Subscribe(this, &PlayerAnimatorController::CoolAnim);
}

// Mirrors OnEnable pair by pair; an event added there needs its line here too, or the handler
// would stay subscribed while the component is disabled.
void PlayerAnimatorController::OnDisable() {
    EventManager::OnShoot.Unsubscribe(this, &PlayerAnimatorController::Shoot);
    EventManager::MachineGunShootStop.Unsubscribe(this, &PlayerAnimatorController::ShootStop);
    EventManager::OnReload.Unsubscribe(this, &PlayerAnimatorController::Reload);
    EventManager::OnCoverIn.Unsubscribe(this, &PlayerAnimatorController::CoverIn);
    EventManager::OnCoverExit.Unsubscribe(this, &PlayerAnimatorController::CoverOut);
    EventManager::OnPlayerDeath.Unsubscribe(this, &PlayerAnimatorController::PlayerDeath);
    EventManager::OnWin.Unsubscribe(this, &PlayerAnimatorController::CoolAnim);
}

void PlayerAnimatorController::ChangeSpeedTowards(float target) {
    // The newest walk start or stop replaces a speed change still under way.
    if (speedChange_) StopRoutine(speedChange_);
    speedChange_ = StartRoutine(SpeedChange(target));
}

// Moves currentSpeed towards the target by one damped step per frame. Speed and velocity live in
// members, so a routine that replaces this one carries on from the present motion: a stop called
// at 0.6 eases down from 0.6, not from 1.
Routine PlayerAnimatorController::SpeedChange(float target) {
    while (true) {
        // Fetched anew each frame, so if SetAnimator swaps the arms during the blend, the new
        // animator receives the remaining steps.
        Animator* arms = gunAnimatior.Get();
        // Damping only creeps up on its target, so a small remaining gap is closed by snapping to
        // the exact value; this also ends the loop.
        if (std::fabs(currentSpeed - target) <= kSpeedEpsilon) {
            currentSpeed = target;
            if (arms) arms->SetFloat("Speed", target);
            break;
        }
        currentSpeed =
            math::SmoothDamp(currentSpeed, target, speedVelocity, smoothTime, Time::DeltaTime());
        if (arms) arms->SetFloat("Speed", currentSpeed);
        co_await NextFrame();
    }
    // Forgets the finished routine, so the next speed change does not try to stop it.
    speedChange_ = {};
}

// Only the arms blend into the walk; the camera's flag flips at once.
void PlayerAnimatorController::StartWalk() {
    ChangeSpeedTowards(1.f);
    if (Animator* cam = cameraAnimator.Get()) cam->SetBool("Walk", true);
}

void PlayerAnimatorController::StopWalk() {
    ChangeSpeedTowards(0.f);
    if (Animator* cam = cameraAnimator.Get()) cam->SetBool("Walk", false);
}

// Hiding just switches the leg off. Showing always activates the leg and triggers its own
// animator, while kickOpen decides whether the leg's renderer object is shown and the arms join
// in. KickBox sets that flag before it raises OnStopForKick.
void PlayerAnimatorController::Kick(bool show) {
    Object* leg = kick.Get();
    if (!show) {
        if (leg) leg->SetActive(false);
        return;
    }
    PlayerController* pc = PlayerController::instance.Get();
    if (pc && pc->kickOpen) {
        if (Object* r = kickRenderer.Get()) r->SetActive(true);
        if (Animator* arms = gunAnimatior.Get()) arms->SetTrigger("Kick");
    } else if (Object* r = kickRenderer.Get()) {
        // Reached with kickOpen false and also without a player controller: the leg still
        // animates, but its renderer object is off.
        r->SetActive(false);
    }
    if (leg) {
        leg->SetActive(true);
        if (auto* legAnim = leg->GetComponent<Animator>()) legAnim->SetTrigger("Kick");
    }
}

void PlayerAnimatorController::SetAnimator(Animator* animator) {
    gunAnimatior = animator;
}

void PlayerAnimatorController::SetAnimatorObject(Object* holder) {
    // A null holder, or one without an Animator, leaves the arms unset, and later calls then skip
    // them.
    SetAnimator(holder ? holder->GetComponent<Animator>() : nullptr);
}

void PlayerAnimatorController::Shoot() {
    Animator* arms = gunAnimatior.Get();
    if (!arms) return;
    // An automatic gun holds the flag for as long as its stream of shots lasts.
    if (AutomaticGun())
        arms->SetBool("Shoot", true);
    else
        arms->SetTrigger("Shoot");
}

void PlayerAnimatorController::ShootStop() {
    // Cleared whatever gun is in hand; only the muzzle step below depends on an automatic one.
    if (Animator* arms = gunAnimatior.Get()) arms->SetBool("Shoot", false);
    // Automatic shots light the muzzle point; the end of the stream puts it out.
    if (WeaponController* gun = AutomaticGun())
        if (Object* muzzle = gun->GunShootVFXPose()) muzzle->SetActive(false);
}

void PlayerAnimatorController::Reload() {
    if (Animator* arms = gunAnimatior.Get()) arms->SetTrigger("Reload");
}

void PlayerAnimatorController::CoverIn() {
    if (Animator* arms = gunAnimatior.Get()) arms->SetBool("Cover", true);
}

void PlayerAnimatorController::CoverOut() {
    if (Animator* arms = gunAnimatior.Get()) arms->SetBool("Cover", false);
}

void PlayerAnimatorController::PlayerDeath() {
    if (Animator* arms = gunAnimatior.Get()) arms->SetTrigger("Death");
    if (Animator* cam = cameraAnimator.Get()) cam->SetTrigger("Death");
}

void PlayerAnimatorController::CoolAnim() {
    if (Animator* arms = gunAnimatior.Get()) arms->SetTrigger("Finish");
}

// Lists the parameters a controller lacks for the given part, each as its name with the expected
// type in brackets. An empty result means that all are present. A parameter with the right name
// but the wrong type counts as missing.
std::vector<std::string> PlayerAnimatorController::MissingParameters(
    const AnimatorController& controller, Part part) {
    using T = AnimParamType;
    struct Wanted {
        const char* name;
        T type;
        bool flagToo;  // a bool serves as well
    };
    // These tables must follow the parameters set by the methods above. "Shoot" may be a trigger
    // or a bool because Shoot() sets it either way, depending on the gun. "Cover" must be a bool,
    // since it holds from CoverIn until CoverOut.
    static const std::vector<Wanted> arms = {
        {"Speed", T::Float, false},    {"Cover", T::Bool, false},   {"Shoot", T::Trigger, true},
        {"Reload", T::Trigger, false}, {"Kick", T::Trigger, false}, {"Death", T::Trigger, false},
        {"Finish", T::Trigger, false}};
    static const std::vector<Wanted> cameraRig = {{"Walk", T::Bool, false},
                                                  {"Death", T::Trigger, false}};
    static const std::vector<Wanted> kickLeg = {{"Kick", T::Trigger, false}};
    // Any part other than the arms or the camera rig falls through to the leg's table.
    const auto& wanted = part == Part::Arms ? arms : part == Part::CameraRig ? cameraRig : kickLeg;

    std::vector<std::string> missing;
    for (const Wanted& w : wanted) {
        bool found = false;
        for (const AnimParameter& p : controller.parameters)
            found = found ||
                    (p.name == w.name && (p.type == w.type || (w.flagToo && p.type == T::Bool)));
        if (!found) missing.push_back(std::string(w.name) + " (" + AnimParamTypeName(w.type) + ")");
    }
    return missing;
}

// Every animator the driver reaches has the parameters it sets, so a renamed parameter is found
// before play and not as a silent arm that never moves.
RAILSHOT_SCENE_CHECK(PlayerAnimatorParameters, world, index, report) {
    using Part = PlayerAnimatorController::Part;
    for (PlayerAnimatorController* d : world.FindObjectsOfType<PlayerAnimatorController>(true)) {
        const auto check = [&](const Animator* a, Part part, const char* field) {
            // An unset animator, or one without a controller, is passed over and not reported, in
            // line with the null checks during play.
            if (!a || !a->Controller()) return;
            for (const std::string& m :
                 PlayerAnimatorController::MissingParameters(*a->Controller(), part))
                report.Problem(d->GetObject(), std::string(field) + " controller '" +
                                                   a->ControllerName() + "' lacks " + m);
        };
        check(d->gunAnimatior.Get(), Part::Arms, "gunAnimatior");
        check(d->cameraAnimator.Get(), Part::CameraRig, "cameraAnimator");
        // The leg's animator is looked up on the kick object itself, just as Kick() does.
        if (const Object* leg = d->kick.Get())
            check(leg->GetComponent<Animator>(), Part::KickLeg, "kick");
    }
}
