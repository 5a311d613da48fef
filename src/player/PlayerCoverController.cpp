/*
 * Slides the character's body between a cover pose and the standing pose. SetCoverPosition stores
 * the pose, which CoverIn reads when OnCoverIn arrives, so it has to be set first. The slides all
 * go through SlideTo, where a new one replaces the one under way. CoverIn and CoverExit also
 * switch the dynamite button and schedule the enemies' turn, while the quick exit for the walk
 * only moves the body.
 */
#include "player/PlayerCoverController.h"

#include "core/EventManager.h"
#include "hud/UIManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

using namespace platform;

RAILSHOT_COMPONENT(PlayerCoverController) {
    t.Field("character", &PlayerCoverController::character);
    t.Field("defaultCoverPosition", &PlayerCoverController::defaultCoverPosition);
    t.Field("characterDefaultPose", &PlayerCoverController::characterDefaultPose);
    t.Field("currentCoverPose", &PlayerCoverController::currentCoverPose);
    t.Field("coverButtons", &PlayerCoverController::coverButtons);
    t.Op("SetCoverPosition", &PlayerCoverController::SetCoverPosition);
    t.Op("OpenCover", &PlayerCoverController::OpenCover);
    t.Op("CloseCoverUI", &PlayerCoverController::CloseCoverUI);
    t.Op("CoverIn", &PlayerCoverController::CoverIn);
    t.Op("CoverExit", &PlayerCoverController::CoverExit);
    t.Op("CoverExitForWalkStart", &PlayerCoverController::CoverExitForWalkStart);
    t.Op("UpdateEnemyRotation", &PlayerCoverController::UpdateEnemyRotation);
}

void PlayerCoverController::Start() {
    // The cover panel is usually hidden at start, so look among inactive objects too.
    if (!coverButtons) coverButtons = GetWorld()->FindObjectOfType<CoverButtons>(true);
}

void PlayerCoverController::OnEnable() {
    EventManager::OnCoverIn.Subscribe(this, &PlayerCoverController::CoverIn);
    EventManager::OnCoverExit.Subscribe(this, &PlayerCoverController::CoverExit);
}

void PlayerCoverController::OnDisable() {
    EventManager::OnCoverIn.Unsubscribe(this, &PlayerCoverController::CoverIn);
    EventManager::OnCoverExit.Unsubscribe(this, &PlayerCoverController::CoverExit);
}

// The stored pose outlives the stay in cover: nothing here clears it, so a later area uses it
// again unless it hands over its own or passes null to return to the default.
void PlayerCoverController::SetCoverPosition(Object* pose) {
    if (pose) {
        currentCoverPose = pose;
        return;
    }
    currentCoverPose = defaultCoverPosition;
    Log::Info("UsedDefaultCoverPose");
}

void PlayerCoverController::OpenCover() {
    if (CoverButtons* b = coverButtons.Get()) b->OpenCoverInUI();
}

// Calls CoverExit directly and does not raise OnCoverExit, so PlayerController::inCover is not
// changed by this. SmoothExit therefore raises the event first when the player is still in cover.
void PlayerCoverController::CloseCoverUI() {
    if (CoverButtons* b = coverButtons.Get()) b->CloseCoverUI();
    CoverExit();
}

void PlayerCoverController::CoverIn() {
    // An area that never handed over a pose falls back on the default one.
    SlideTo(currentCoverPose ? currentCoverPose.Get() : defaultCoverPosition.Get(), kSlideSeconds);
    if (UIManager* ui = UIManager::instance.Get()) ui->CloseDynamiteButton();
    // Each slide re-aims the enemies once it is over, even when another slide replaced it.
    Invoke(kSlideSeconds, [this] { UpdateEnemyRotation(); });
}

void PlayerCoverController::CoverExit() {
    SlideTo(characterDefaultPose.Get(), kSlideSeconds);
    if (UIManager* ui = UIManager::instance.Get()) ui->OpenDynamiteButton();
    Invoke(kSlideSeconds, [this] { UpdateEnemyRotation(); });
}

// Called straight after CloseCoverUI in SmoothExit, it replaces the 0.5 s slide that has just
// begun with one of 0.2 s, the same length as the wait before the turn along the route. The enemy
// turn scheduled by CoverExit still comes at 0.5 s.
void PlayerCoverController::CoverExitForWalkStart() {
    SlideTo(characterDefaultPose.Get(), kWalkStartSeconds);
}

void PlayerCoverController::UpdateEnemyRotation() {
    EventManager::UpdateEnemyRotation.Raise();
}

void PlayerCoverController::SlideTo(Object* pose, float seconds) {
    Object* body = character.Get();
    if (!body) return;
    // A slide under way stops where it stands; the new one starts from there.
    Tweens::Kill(body);
    // Checked after the kill, so a missing pose still ends the running slide and leaves the body
    // where it stood.
    if (!pose) return;
    // Both tweens get the same duration, so the body arrives and finishes turning together.
    Tweens::Move(body->transform(), pose->transform().Position(), seconds);
    Tweens::Rotate(body->transform(), pose->transform().EulerAngles(), seconds);
}
