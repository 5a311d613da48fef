#include "core/GameManager.h"

#include "core/EventManager.h"
#include "platform/input/Input.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"

using platform::Input;

namespace {
// FACILITY: pointer-over-UI test, mixer and animator come with the ui, audio and anim modules.
bool OverUI(int /*pointerId*/) { return false; }
}  // namespace

void GameManager::Awake() {
    instance = this;
    isGamePlayable = !stopPlayableAtStart;
    _levelData = LevelData::Load();
}

bool GameManager::FirstTapThisFrame() const {
    if (Input::TouchSupported()) {
        if (Input::TouchCount() == 0) return false;
        const platform::Touch touch = Input::GetTouch(0);
        if (OverUI(touch.fingerId)) return false;
        if (!isMainMenuOpened || !isGamePlayable) return false;
        return touch.phase == platform::TouchPhase::Began;
    }
    if (OverUI(-1)) return false;
    if (!isMainMenuOpened || !isGamePlayable) return false;
    return Input::GetMouseButtonDown(0);
}

void GameManager::Update() {
    if (FirstTapThisFrame() && !isGameStart) GameStart();
}

void GameManager::PlayableStart() {
    isGamePlayable = true;
    stopPlayableAtStart = false;
}

void GameManager::GameStart() {
    if (isMissionLevel && links.startMissionTime) links.startMissionTime();
    isGameStart = true;
    EventManager::OnGameStart.Raise();
    _levelData = LevelData::Load();
    const LevelInfo& level = _levelData->GetCurrentLevelInfo();
    if (level.tryGun && links.offerTryGun) links.offerTryGun(level.weaponType);
}

void GameManager::Win() { EventManager::OnWin.Raise(); }

void GameManager::OpenSettings() {
    if (links.openSettingsPanel) links.openSettingsPanel();
    platform::Time::SetTimeScale(0.f);
}

void GameManager::CloseSettings() {
    // "MusicOn" holds 0 while the music is enabled.
    if (platform::PrefsStore::GetInt("MusicOn", 0) == 0) {
    }
    if (links.closeSettingsPanel) links.closeSettingsPanel();
    platform::Time::SetTimeScale(1.f);
}

void GameManager::LoadLevel() { StartRoutine(LoadLevelRoutine()); }

platform::Routine GameManager::LoadLevelRoutine() {
    co_await platform::Wait(kTransitionSeconds);
    GetWorld()->LoadSceneAsync(_levelData->GetLastSceneIndex());
}

RAILSHOT_COMPONENT(GameManager) {
    t.Field("music", &GameManager::music)
        .Field("stopPlayableAtStart", &GameManager::stopPlayableAtStart)
        .Field("isMissionLevel", &GameManager::isMissionLevel)
        .Field("isGamePlayable", &GameManager::isGamePlayable);
    t.Op("SetGamePlayable", &GameManager::SetGamePlayable)
        .Op("PlayableStart", &GameManager::PlayableStart)
        .Op("MainMenuOpened", &GameManager::MainMenuOpened)
        .Op("GameStart", &GameManager::GameStart)
        .Op("Win", &GameManager::Win)
        .Op("OpenSettings", &GameManager::OpenSettings)
        .Op("CloseSettings", &GameManager::CloseSettings)
        .Op("LoadLevel", &GameManager::LoadLevel);
}
