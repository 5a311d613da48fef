#include "player/PlayerAnimatorController.h"

#include <cmath>

#include "core/EventManager.h"
#include "platform/scene/Math.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "player/PlayerController.h"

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
    t.Op("CoverIn", &PlayerAnimatorController::CoverIn);
    t.Op("CoverOut", &PlayerAnimatorController::CoverOut);
}

void PlayerAnimatorController::Awake() {
    instance = this;
}

void PlayerAnimatorController::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void PlayerAnimatorController::OnEnable() {
    EventManager::OnCoverIn.Subscribe(this, &PlayerAnimatorController::CoverIn);
    EventManager::OnCoverExit.Subscribe(this, &PlayerAnimatorController::CoverOut);
    EventManager::OnPlayerDeath.Subscribe(this, &PlayerAnimatorController::PlayerDeath);
    EventManager::OnWin.Subscribe(this, &PlayerAnimatorController::CoolAnim);
}

void PlayerAnimatorController::OnDisable() {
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

Routine PlayerAnimatorController::SpeedChange(float target) {
    while (true) {
        Animator* arms = gunAnimatior.Get();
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
    speedChange_ = {};
}

void PlayerAnimatorController::StartWalk() {
    ChangeSpeedTowards(1.f);
    if (Animator* cam = cameraAnimator.Get()) cam->SetBool("Walk", true);
}

void PlayerAnimatorController::StopWalk() {
    ChangeSpeedTowards(0.f);
    if (Animator* cam = cameraAnimator.Get()) cam->SetBool("Walk", false);
}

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
