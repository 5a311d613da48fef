/*
 * Runs the arrival at the boss stop when the player's body enters the trigger: it hands over the
 * sniper if set, starts the turn, raises the two arrival events and then prepares cover. Handlers
 * of those events run before the cover is set up.
 */
#include "bosses/BossStopPoint.h"

#include "core/EventManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Registry.h"
#include "player/PlayerController.h"
#include "player/PlayerCoverController.h"
#include "player/PlayerMovement.h"
#include "player/PlayerPathController.h"
#include "weapons/WeaponManager.h"

using namespace platform;

RAILSHOT_COMPONENT(BossStopPoint) {
    t.Field("rotateSpeed", &BossStopPoint::rotateSpeed);
    t.Field("CanCover", &BossStopPoint::CanCover);
    t.Field("sniperArea", &BossStopPoint::sniperArea);
    t.Field("CoverReferencePose", &BossStopPoint::CoverReferencePose);
}

void BossStopPoint::OnTriggerEnter(Collider* other) {
    if (!PlayerMovement::OfBody(other)) return;  // only the character's body stops here
    if (sniperArea)
        if (WeaponManager* wm = WeaponManager::instance.Get()) wm->OpenSniper();
    // Switched off before anything is raised, so the same volume cannot be entered a second time.
    for (Collider* c : GetObject()->GetComponents<Collider>()) c->SetEnabled(false);
    // The turn opens no combat: the introduction comes first.
    if (PlayerPathController* path = PlayerPathController::Find())
        path->LookStopBoxRotation(GetObject(), rotateSpeed, false);
    EventManager::OnPlayerInStopArea.Raise();
    EventManager::OnBossAreaEnter.Raise();
    PlayerController* pc = PlayerController::instance.Get();
    // Without a PlayerController the introduction has already begun; only the cover and combat
    // steps are skipped.
    if (!pc) return;
    if (CanCover) {
        pc->canCover = true;
        if (auto* cover = pc->GetComponent<PlayerCoverController>()) {
            cover->OpenCover();
            cover->SetCoverPosition(CoverReferencePose.Get());
        }
    }
    pc->CloseCombatMode();
}
