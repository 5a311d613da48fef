/*
 * Turns a collider entering the volume into one of several outcomes: an immediate win, a scene
 * action, a sniper handover, a stop with optional cover, or a walk-through. Two flags tie entry to
 * clearance, which may come in either order: playerHasReached is set by a stop, enemyAreaCleared
 * by EnemyAreaClear(). In an ordinary area whichever comes second raises OnEnemyAreaClear; a
 * finish or timeline area does not raise it when cleared after the arrival. A used volume is
 * disabled, so the area does not stop the player twice.
 */
#include "player/StopBox.h"

#include "core/EventManager.h"
#include "hud/UIManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "player/EnemyParent.h"
#include "player/PlayerController.h"
#include "player/PlayerCoverController.h"
#include "player/PlayerMovement.h"
#include "player/PlayerPathController.h"
#include "weapons/WeaponManager.h"

using namespace platform;

RAILSHOT_COMPONENT(StopBox) {
    t.Field("FinishPoint", &StopBox::FinishPoint);
    t.Field("CanCover", &StopBox::CanCover);
    t.Field("haveTimeline", &StopBox::haveTimeline);
    t.Field("sniperArea", &StopBox::sniperArea);
    t.Field("rotateSpeed", &StopBox::rotateSpeed);
    t.Field("exitRotateSpeed", &StopBox::exitRotateSpeed);
    t.Field("CoverReferencePose", &StopBox::CoverReferencePose);
    t.Field("EnemyParent", &StopBox::EnemyParent);
    t.Field("enemyParentTemplate", &StopBox::enemyParentTemplate);
    t.Field("enemyAreaCleared", &StopBox::enemyAreaCleared);
    t.Field("developerVariableFinish", &StopBox::developerVariableFinish);
    t.Field("developerVariableEvent", &StopBox::developerVariableEvent);
    t.Field("areaEvent", &StopBox::areaEvent);
    t.Op("EnemyAreaClear", &StopBox::EnemyAreaClear);
}

void StopBox::OnEnable() {
    // An area whose group is still to be placed gets a cover pose where it stands.
    if (developerVariableFinish || developerVariableEvent || EnemyParent || !enemyParentTemplate ||
        CoverReferencePose)
        return;
    Object* pose = GetWorld()->CreateObject("CoverPose_" + GetObject()->Name());
    pose->transform().SetPosition(transform().Position());
    // Keeping the reference makes the next OnEnable() return early instead of creating a second
    // pose.
    CoverReferencePose = pose;
}

bool StopBox::IsCharacter(const Collider* other) {
    return PlayerMovement::OfBody(other) != nullptr;
}

void StopBox::DisableVolume() {
    for (Collider* c : GetObject()->GetComponents<Collider>()) c->SetEnabled(false);
}

void StopBox::StopSequence() {
    EventManager::OnPlayerInStopArea.Raise();
    if (PlayerPathController* path = PlayerPathController::Find()) {
        path->LookStopBoxRotation(GetObject(), rotateSpeed, true);
        // Stored now for the later turn back to the route; without a path controller only the
        // event above goes out.
        path->smoothExitValue = exitRotateSpeed;
    }
}

void StopBox::OnTriggerEnter(Collider* other) {
    // Both designer variants are decided first and return, so clearance, cover and the enemy group
    // play no part in them.
    if (developerVariableFinish) {
        StopSequence();
        EventManager::OnWin.Raise();
        playerHasReached = true;
        DisableVolume();
        return;
    }
    if (developerVariableEvent) {
        StopSequence();
        playerHasReached = true;
        DisableVolume();
        areaEvent.Invoke();
        return;
    }
    if (sniperArea) {
        if (WeaponManager* wm = WeaponManager::instance.Get()) wm->OpenSniper();
        // There is no return here: a sniper area goes on to the ordinary stop or walk-through
        // below.
        DisableVolume();
    }
    const bool character = IsCharacter(other);
    if (enemyAreaCleared && character) {
        // Cleared from afar: the character walks through.
        EventManager::OnEnemyAreaClear.Raise();
        DisableVolume();
    } else if (!character) {
        return;
    } else {
        StopSequence();
        if (CanCover) {
            if (PlayerController* pc = PlayerController::instance.Get()) {
                pc->canCover = true;
                if (UIManager* ui = UIManager::instance.Get()) ui->OpenCoverButtons();
                if (auto* cover = pc->GetComponent<PlayerCoverController>()) {
                    cover->OpenCover();
                    cover->SetCoverPosition(CoverReferencePose.Get());
                }
            }
        }
        // Set before DetectPlayer(), so an EnemyAreaClear() arising from that call would already
        // count the player as arrived.
        playerHasReached = true;
        // The leading :: picks the class, because the member of the same name hides it here.
        if (::EnemyParent* group = EnemyParent.Get()) group->DetectPlayer();
    }
    DisableVolume();
}

void StopBox::EnemyAreaClear() {
    enemyAreaCleared = true;
    // If the group dies before the player arrives, only the flag is kept here, and
    // OnTriggerEnter() raises the event on entry.
    if (playerHasReached && !FinishPoint && !haveTimeline) EventManager::OnEnemyAreaClear.Raise();
    if (FinishPoint) EventManager::OnWin.Raise();
}
