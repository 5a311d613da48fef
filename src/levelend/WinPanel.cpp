/*
 * Takes the won level from the panel's first showing to the way out. Awake locks both buttons,
 * announces the finish and starts a routine that later unlocks them and hooks up their clicks. The
 * first choice sets decided_ and locks them again: next records the completion and then picks the
 * chest, the shop or LeaveLevel, while restart goes straight to OpenLevel without recording
 * anything. Nothing here resets decided_ or _isOpenLevel, so one panel serves one choice.
 */
#include "levelend/WinPanel.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "levelend/LevelEndChestController.h"
#include "levelend/LevelEndShopController.h"
#include "levelend/LevelEndWayOn.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(WinPanel) {
    t.Field("_nextLevel", &WinPanel::_nextLevel).Field("_restart", &WinPanel::_restart);
    t.Op("EnableButtons", &WinPanel::EnableButtons)
        .Op("OpenLevel", &WinPanel::OpenLevel)
        .Op("ShowISNextLevel", &WinPanel::ShowISNextLevel)
        .Op("ShowISRestart", &WinPanel::ShowISRestart);
}

void WinPanel::Awake() {
    _levelData = LevelData::Load();
    Lock();
    EventManager::OnFinishLevel.Raise();
    StartRoutine(EnableLater());
}

platform::Routine WinPanel::EnableLater() {
    co_await platform::Wait(kButtonsDelay);
    EnableButtons();
}

void WinPanel::Lock() {
    if (platform::Button* b = _nextLevel.Get()) b->SetInteractable(false);
    if (platform::Button* b = _restart.Get()) b->SetInteractable(false);
}

void WinPanel::EnableButtons() {
    if (platform::Button* b = _nextLevel.Get()) {
        b->SetInteractable(true);
        // EnableButtons is also registered as an Op and can run more than once; unsubscribing
        // first keeps one subscription, so a click calls the handler once.
        b->onClick.Unsubscribe(this, &WinPanel::ShowISNextLevel);
        b->onClick.Subscribe(this, &WinPanel::ShowISNextLevel);
    }
    if (platform::Button* b = _restart.Get()) {
        b->SetInteractable(true);
        b->onClick.Unsubscribe(this, &WinPanel::ShowISRestart);
        b->onClick.Subscribe(this, &WinPanel::ShowISRestart);
    }
}

void WinPanel::ShowISNextLevel() {
    // One choice per panel: a second tap in the same frame must not complete a second level.
    if (_isOpenLevel || decided_) return;
    decided_ = true;
    Lock();
    if (!_levelData) _levelData = LevelData::Load();
    // Both flags are read before CompletedLevel runs, since the current level may be another one
    // afterwards.
    const LevelInfo& level = _levelData->GetCurrentLevelInfo();
    // A level with both goes to the chest; the shop is not shown then.
    if (level.levelEndChest) {
        _levelData->CompletedLevel();
        GetObject()->SetActive(false);
        if (LevelEndChestController* chest = LevelEndChestController::Instance()) {
            chest->OpenPanel();
            return;
        }
        platform::Log::Error("WinPanel: the level asks for a level-end chest, the scene has none");
        LeaveLevel();
        return;
    }
    if (level.levelEndShop) {
        // The shop takes the record of the level just won, before the progress moves on.
        const LevelInfo won = level;
        _levelData->CompletedLevel();
        GetObject()->SetActive(false);
        LevelEndShopController* shop = LevelEndShopController::Instance();
        if (shop) shop->SetWeaponInfos(won);
        if (shop) return;
        platform::Log::Error(
            "WinPanel: the level asks for a level-end gun shop, the scene has none");
        LeaveLevel();
        return;
    }
    _levelData->CompletedLevel();
    LeaveLevel();
}

// When the dynamite panel opens it takes over and this one only hides; otherwise the load starts.
// Also the way out when the chest or shop is absent.
void WinPanel::LeaveLevel() {
    if (OpenDynamiteProgress()) {
        GetObject()->SetActive(false);
        return;
    }
    OpenLevel();
}

void WinPanel::ShowISRestart() {
    if (_isOpenLevel || decided_) return;
    decided_ = true;
    Lock();
    OpenLevel();
}

// Can be called directly as an Op, past decided_, so it has its own guard, set before the load is
// asked for.
void WinPanel::OpenLevel() {
    if (_isOpenLevel) return;
    _isOpenLevel = true;
    if (!_levelData) _levelData = LevelData::Load();
    LoadSavedLevel();
}
