/*
 * Lets a cover fall apart by switching groups of rigid bodies from kinematic to simulated. Awake
 * holds the groups, Start hands this object to the player, and each Break frees the group for
 * currentPhase. The last phase also ends the player's cover.
 */
#include "player/BreakableCover.h"

#include "core/EventManager.h"
#include "hud/UIManager.h"
#include "platform/scene/Registry.h"
#include "player/PlayerController.h"
#include "player/PlayerCoverController.h"

using namespace platform;

RAILSHOT_COMPONENT(BreakableCover) {
    t.Field("faz1", &BreakableCover::faz1);
    t.Field("faz2", &BreakableCover::faz2);
    t.Field("faz3", &BreakableCover::faz3);
    t.Field("all", &BreakableCover::all);
    t.Field("currentPhase", &BreakableCover::currentPhase);
    t.Op("Break", &BreakableCover::Break);
}

namespace {
void SetHeld(const std::vector<Ref<Rigidbody>>& pieces, bool held) {
    // Gravity and forces do not move a kinematic body, so held pieces stay in place; empty
    // references are skipped.
    for (const Ref<Rigidbody>& piece : pieces)
        if (Rigidbody* body = piece.Get()) body->isKinematic = held;
}
}  // namespace

void BreakableCover::Awake() {
    SetHeld(faz1, true);
    SetHeld(faz2, true);
    SetHeld(faz3, true);
    SetHeld(all, true);
}

void BreakableCover::Start() {
    if (PlayerController* player = PlayerController::instance.Get()) player->breakableCover = this;
}

void BreakableCover::Break() {
    // A phase below the first (odd scene data) breaks as the first.
    if (currentPhase < kLastPhase) {
        // A phase of 0 is treated as 1: it frees faz1 and moves on to 2.
        const int phase = currentPhase < 1 ? 1 : currentPhase;
        SetHeld(phase == 1 ? faz1 : phase == 2 ? faz2 : faz3, false);
        currentPhase = phase + 1;
        return;
    }
    SetHeld(all, false);
    // Cleared before the exit event, so its listeners already find cover refused.
    if (PlayerController* player = PlayerController::instance.Get()) player->canCover = false;
    // Nothing is left to hide behind: the player is thrown out of cover.
    EventManager::OnCoverExit.Raise();
    if (UIManager* ui = UIManager::instance.Get()) ui->CloseCoverButtons();
}
