/*
 * Runs the game from shuffle to verdict. SelectAndStartRandom() blocks play, starts one shuffle,
 * saves the player's gun and schedules the revolver; StartShooting() is a separate scene operation
 * that opens play once the shuffle is over. From then on two signals decide: PlayerShoot() counts
 * shots from OnShoot, and Found() reports a hit on the prize. Found() sets finish, which the
 * delayed check after the last shot reads to tell a win from a loss. Both endings restore the gun
 * before the result is shown.
 */
#include "props/RandomFindBox.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "hud/UIManager.h"
#include "missions/MissionWinCanvasControl.h"
#include "platform/anim/PlayableDirector.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Registry.h"
#include "player/PlayerController.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponData.h"

using namespace platform;

RAILSHOT_COMPONENT(RandomFindBox) {
    t.Field("randomTimeline", &RandomFindBox::randomTimeline)
        .Field("findText", &RandomFindBox::findText);
    t.Op("SelectAndStartRandom", &RandomFindBox::SelectAndStartRandom)
        .Op("StartShooting", &RandomFindBox::StartShooting);
}

namespace {
void SetPlayable(bool playable) {
    if (GameManager* game = GameManager::instance.Get()) game->isGamePlayable = playable;
}
void SetCombat(bool open) {
    PlayerController* pc = PlayerController::instance.Get();
    if (!pc) return;
    if (open)
        pc->OpenCombatMode();
    else
        pc->CloseCombatMode();
}
}  // namespace

void RandomFindBox::Awake() {
    weaponData = WeaponData::Load();
    // Heard from the first enabling on, for good.
    EventManager::OnShoot.Subscribe(this, &RandomFindBox::PlayerShoot);
}

void RandomFindBox::OnDestroy() {
    EventManager::OnShoot.Unsubscribe(this, &RandomFindBox::PlayerShoot);
}

void RandomFindBox::SelectAndStartRandom() {
    SetCombat(false);
    SetPlayable(false);
    if (!randomTimeline.empty()) {
        played_ = Random::Range(0, static_cast<int>(randomTimeline.size()));
        if (Object* shuffle = randomTimeline[static_cast<size_t>(played_)].Get()) {
            shuffle->SetActive(true);
            if (auto* director = shuffle->GetComponent<PlayableDirector>()) director->Play();
        }
    }
    if (weaponData) {
        // Saved before SwitchToRevolver() overwrites the selection; RestoreGun() writes this value
        // back.
        weaponType = static_cast<WeaponType>(weaponData->SelectedWeapon());
        gunSaved_ = true;
    }
    StartRoutine(SwitchToRevolver());
}

Routine RandomFindBox::SwitchToRevolver() {
    co_await Wait(kGunSwitchDelay);
    if (weaponData) weaponData->SetGun(static_cast<int>(WeaponType::Revolver));
    // Exactly two shots: two in the gun, none to reload.
    if (WeaponController* gun = WeaponController::instance.Get()) {
        // The spare rounds go to zero and the loaded ones to kShots, after SetGun() so that the
        // selection change comes first.
        gun->bulletCount = 0;
        gun->currentBullet = kShots;
    }
    // A reload would fill the gun from no spare rounds, leaving it empty: the game could then
    // never end. The reload button stays away until the game is over.
    if (PlayerController* pc = PlayerController::instance.Get()) pc->lockReload = true;
    if (UIManager* ui = UIManager::instance.Get()) ui->CloseReloadButton();
    // Raised last, so listeners read the new counts.
    EventManager::OnBulletUpdate.Raise();
}

void RandomFindBox::StartShooting() {
    // Undoes the block set in SelectAndStartRandom(); until this runs, combat mode is closed and
    // play is off.
    SetCombat(true);
    SetPlayable(true);
    if (Object* hint = findText.Get()) hint->SetActive(true);
    if (MissionWinCanvasControl* screen = MissionWinCanvasControl::Instance()) {
        screen->StartTimeControl();
        screen->OpenTimeUI();
    }
}

void RandomFindBox::PlayerShoot() {
    if (Object* hint = findText.Get()) hint->SetActive(false);
    shootCount += 1;
    // Tested for equality, so only the shot that brings the count to 2 starts the check: the first
    // gives 1 and returns, and a third would give 3 and return too.
    if (shootCount != kShots) return;
    SetCombat(false);
    SetPlayable(false);
    // The verdict is delayed because OnShoot may be raised before the hit reaches the box. If the
    // second shot hits the prize, Found() sets finish within the 0.1 seconds and the check ends
    // without a loss.
    StartRoutine(CheckOutOfShots());
}

Routine RandomFindBox::CheckOutOfShots() {
    // A second shot that hits the prize box finishes the game before this check.
    co_await Wait(kCheckDelay);
    if (finish) co_return;
    RestoreGun();
    StartRoutine(EndAfter(false));
}

void RandomFindBox::Found() {
    // A repeated report must not start a second ending.
    if (finish) return;
    Log::Debug("random");
    finish = true;
    SetCombat(false);
    SetPlayable(false);
    RestoreGun();
    StartRoutine(EndAfter(true));
}

void RandomFindBox::RestoreGun() {
    // Without gunSaved_ the default value of weaponType, the revolver, would be written over the
    // player's own choice.
    if (weaponData && gunSaved_) weaponData->SetGun(static_cast<int>(weaponType));
    // Releases the lock set in SwitchToRevolver(); it is done even when no gun was saved.
    if (PlayerController* pc = PlayerController::instance.Get()) pc->lockReload = false;
}

Routine RandomFindBox::EndAfter(bool won) {
    co_await Wait(kEndDelay);
    MissionWinCanvasControl* screen = MissionWinCanvasControl::Instance();
    if (!screen) co_return;
    if (won)
        screen->CompletedLevel();
    else
        screen->FailLevel();
}
