/*
 * Turns bus events and scene calls into changes of the character's flags and combat mode. Awake
 * caches the sibling components and publishes the static instance, and OnEnable ties game start,
 * cover, area clearance and the win to their handlers. Those handlers reach CombatMode through
 * OpenCombatMode and CloseCombatMode, and once isDeath or isWin is set the first of these refuses.
 * Health and movement look this object up for the same flags, so the order in which a flag is set
 * and an event raised matters.
 */
#include "player/PlayerController.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "hud/UIManager.h"
#include "level/Door.h"
#include "platform/scene/Registry.h"
#include "player/CombatMode.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMovement.h"
#include "weapons/WeaponManager.h"

using namespace platform;

RAILSHOT_COMPONENT(PlayerController) {
    t.Field("CharacterTransform", &PlayerController::CharacterTransform);
    t.Field("ThrowObjectRef", &PlayerController::ThrowObjectRef);
    t.Field("firstCombat", &PlayerController::firstCombat);
    t.Field("timelineStart", &PlayerController::timelineStart);
    t.Field("currentDoor", &PlayerController::currentDoor);
    t.Field("lockReload", &PlayerController::lockReload);
    t.Field("lockCover", &PlayerController::lockCover);
    t.Op("DamagePlayer", &PlayerController::DamagePlayer);
    t.Op("Death", &PlayerController::Death);
    t.Op("OpenCombatMode", &PlayerController::OpenCombatMode);
    t.Op("CloseCombatMode", &PlayerController::CloseCombatMode);
    t.Op("TimelineStart", &PlayerController::TimelineStart);
    t.Op("TimelineFinish", &PlayerController::TimelineFinish);
}

void PlayerController::Awake() {
    instance = this;
    playerMovement = GetComponent<PlayerMovement>();
    playerHealth = GetComponent<PlayerHealth>();
    combatMode = GetComponent<CombatMode>();
}

// Each pair here is undone by the same pair in OnDisable; a handler added to one list needs its
// twin in the other, or it stays bound while the component is disabled.
void PlayerController::OnEnable() {
    EventManager::OnGameStart.Subscribe(this, &PlayerController::GameStartEvent);
    EventManager::OnCoverIn.Subscribe(this, &PlayerController::InCover);
    EventManager::OnCoverExit.Subscribe(this, &PlayerController::OutCover);
    EventManager::OnEnemyAreaClear.Subscribe(this, &PlayerController::CloseCombatMode);
    EventManager::OnWin.Subscribe(this, &PlayerController::Win);
}

void PlayerController::OnDisable() {
    EventManager::OnGameStart.Unsubscribe(this, &PlayerController::GameStartEvent);
    EventManager::OnCoverIn.Unsubscribe(this, &PlayerController::InCover);
    EventManager::OnCoverExit.Unsubscribe(this, &PlayerController::OutCover);
    EventManager::OnEnemyAreaClear.Unsubscribe(this, &PlayerController::CloseCombatMode);
    EventManager::OnWin.Unsubscribe(this, &PlayerController::Win);
}

void PlayerController::OnDestroy() {
    // Cleared only while it still points here, so a controller that registered itself before this
    // one was destroyed keeps its place.
    if (instance.Get() == this) instance = nullptr;
}

void PlayerController::Start() {
    CloseCombatMode();
    // Scheduled in every level, 0.1 s after start; TimelineStart checks the timelineStart flag
    // itself and returns at once where there is no intro.
    Invoke(kTimelineStartDelay, [this] { TimelineStart(); });
}

void PlayerController::DamagePlayer(int damage) {
    if (PlayerHealth* health = playerHealth.Get()) health->GetDamage(damage);
}

void PlayerController::Death() {
    // Once the game is finished a death is dropped whole: no flag, no events, no fail.
    if (GameManager* gm = GameManager::instance.Get(); gm && gm->isGameFinish) return;
    // Set before the events go out, so a listener already meets the dead state: PlayerHealth
    // ignores further hits and OpenCombatMode returns early.
    isDeath = true;
    EventManager::OnPlayerDeath.Raise();
    EventManager::OnFail.Raise();
    CloseCombatMode();
}

void PlayerController::OpenCombatMode() {
    // Once the level is won or lost nothing opens combat again: a finish volume's stop, for
    // one, schedules the opening just before the win closes it.
    if (isWin || isDeath) return;
    if (CombatMode* c = combatMode.Get()) c->SelectedCombatModeOpen();
}

// Has no win or death check, because Death and Win both call it after setting their flags.
void PlayerController::CloseCombatMode() {
    if (CombatMode* c = combatMode.Get()) c->CombatModeClose();
}

void PlayerController::TimelineStart() {
    if (!timelineStart) return;
    if (UIManager* ui = UIManager::instance.Get()) ui->CloseMainMenu();
    if (WeaponManager* wm = WeaponManager::instance.Get()) wm->CloseCurentGun();
    EventManager::AimClose.Raise();
}

// Does not look at timelineStart, so a call in any level shows the gun and the menu and makes the
// game playable.
void PlayerController::TimelineFinish() {
    if (WeaponManager* wm = WeaponManager::instance.Get())
        if (Object* gun = wm->CurrentGunObject()) gun->SetActive(true);
    if (UIManager* ui = UIManager::instance.Get()) ui->OpenMainMenu();
    if (GameManager* gm = GameManager::instance.Get()) {
        gm->isGamePlayable = true;
        gm->stopPlayableAtStart = false;
    }
    EventManager::AimOpen.Raise();
}

// Chooses one of three starts. Fast-paced mode is tested first and outranks firstCombat: it
// neither walks nor opens combat here. Otherwise the level begins with the walk, or with a fight
// when firstCombat is set.
void PlayerController::GameStartEvent() {
    PlayerMovement* movement = playerMovement.Get();
    if (CombatMode* c = combatMode.Get();
        c && c->GetCurrentCombatMode() == SelectCombatMode::FastPaced) {
        // The walk is never started by the bus in this mode.
        if (movement) movement->SetEnabled(false);
    } else if (!firstCombat) {
        if (movement) movement->MoveStart();
    } else {
        // PlayerMovement answers this with MoveStop, so the follower and the walk animation are
        // halted for the opening fight.
        EventManager::OnPlayerInStopArea.Raise();
        OpenCombatMode();
    }
}

void PlayerController::InCover() {
    CloseCombatMode();
    // While this is set PlayerHealth ignores hits, so a way out of cover that skips OutCover
    // leaves the player immune.
    inCover = true;
}

void PlayerController::OutCover() {
    // Leaving cover resumes the fight unless the level is won or lost. A caller that leaves cover
    // to walk must close combat again, as PlayerPathController::SmoothExit does right after
    // raising OnCoverExit.
    OpenCombatMode();
    inCover = false;
}

void PlayerController::Win() {
    isWin = true;
    CloseCombatMode();
}
