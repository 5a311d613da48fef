#include "levelend/WinPanel.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "hud/DynamiteCanvas.h"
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
    const LevelInfo& level = _levelData->GetCurrentLevelInfo();
    // The level-end chest and the level-end gun shop are not in the game yet; --validate
    // refuses a level that asks for them, so a record that still does goes straight on.
    if (level.levelEndChest || level.levelEndShop)
        platform::Log::Error(
            "WinPanel: this level asks for a level-end chest or shop, which "
            "the game does not have yet; going on to the next level");
    _levelData->CompletedLevel();
    DynamiteCanvas* dynamite = DynamiteCanvas::Instance();
    if (dynamite && !DynamiteCanvas::IsCompleted()) {
        GetObject()->SetActive(false);
        dynamite->OpenPanel();  // it loads the next level itself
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

void WinPanel::OpenLevel() {
    if (_isOpenLevel) return;
    _isOpenLevel = true;
    if (!_levelData) _levelData = LevelData::Load();
    platform::Log::Info("Open Scene : " + std::to_string(_levelData->GetLastSceneIndex()));
    if (GameManager* gm = GameManager::instance.Get()) gm->LoadLevel();
}
