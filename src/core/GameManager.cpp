/*
 * Drives a level from its first tap to the loading of the next scene. Update polls for the tap and
 * calls GameStart, which sets the started flag and raises OnGameStart; Win only raises OnWin. The
 * settings pair changes the global time scale and the mixer's music level, so an opening needs its
 * matching close.
 */
#include "core/GameManager.h"

#include "core/EventManager.h"
#include "hud/UIManager.h"
#include "missions/MissionWinCanvasControl.h"
#include "platform/input/Input.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/EventSystem.h"

using platform::Input;

void GameManager::Awake() {
    instance = this;
    isGamePlayable = !stopPlayableAtStart;
    _levelData = LevelData::Load();
    // The overlay plays its opening as it comes up.
    if (platform::Animator* overlay = loadLevelAnim.Get()) overlay->GetObject()->SetActive(true);
}

// On touch devices only the first touch counts and the mouse is never read. A tap on the UI is
// refused, as is one made before the menu is up or while play is held back.
bool GameManager::FirstTapThisFrame() const {
    if (Input::TouchSupported()) {
        if (Input::TouchCount() == 0) return false;
        const platform::Touch touch = Input::GetTouch(0);
        if (platform::IsPointerOverUI(touch.fingerId)) return false;
        if (!isMainMenuOpened || !isGamePlayable) return false;
        return touch.phase == platform::TouchPhase::Began;
    }
    if (platform::IsPointerOverUI(-1)) return false;
    if (!isMainMenuOpened || !isGamePlayable) return false;
    return Input::GetMouseButtonDown(0);
}

void GameManager::Update() {
    // The flag guards only this path; a direct call to GameStart() raises the event again.
    if (FirstTapThisFrame() && !isGameStart) GameStart();
}

void GameManager::PlayableStart() {
    isGamePlayable = true;
    stopPlayableAtStart = false;
}

void GameManager::GameStart() {
    if (isMissionLevel)
        if (MissionWinCanvasControl* screen = MissionWinCanvasControl::Instance())
            screen->StartTimeControl();
    // Set before the raise, so handlers already see the level as started.
    isGameStart = true;
    EventManager::OnGameStart.Raise();
    _levelData = LevelData::Load();
    const LevelInfo& level = _levelData->GetCurrentLevelInfo();
    // Not yet: a level with a trial gun offers it here (TryGunController.SetWeapon) once the
    // try-gun offer is built.
}

void GameManager::Win() {
    EventManager::OnWin.Raise();
}

// The panel opens first, then time stops; the pause applies even when there is no UIManager.
void GameManager::OpenSettings() {
    if (UIManager* ui = UIManager::instance.Get()) ui->OpenSettings();
    platform::Time::SetTimeScale(0.f);
    if (audioMixer)
        audioMixer->SetFloat(platform::AudioMixer::kMusic, platform::AudioMixer::kSilentDb);
}

void GameManager::CloseSettings() {
    // "MusicOn" holds 0 while the music is enabled; disabled music stays silent.
    if (audioMixer && platform::PrefsStore::GetInt("MusicOn", 0) == 0)
        audioMixer->SetFloat(platform::AudioMixer::kMusic, 0.f);
    if (UIManager* ui = UIManager::instance.Get()) ui->CloseSettings();
    platform::Time::SetTimeScale(1.f);
}

void GameManager::LoadLevel() {
    StartRoutine(LoadLevelRoutine());
}

platform::Routine GameManager::LoadLevelRoutine() {
    if (platform::Animator* overlay = loadLevelAnim.Get()) overlay->SetTrigger("Start");
    // This counts game time, so it does not advance while the settings pause holds the time scale
    // at 0.
    co_await platform::Wait(kTransitionSeconds);
    // The saved progress is read here, after the wait. With firstLevel 2, chapter 1 and level 2 it
    // gives scene 2 + 5 * 1 + 2 = 9.
    GetWorld()->LoadSceneAsync(_levelData->GetLastSceneIndex());
}

RAILSHOT_COMPONENT(GameManager) {
    t.Field("audioMixer", &GameManager::audioMixer)
        .Field("music", &GameManager::music)
        .Field("loadLevelAnim", &GameManager::loadLevelAnim)
        .Field("stopPlayableAtStart", &GameManager::stopPlayableAtStart)
        .Field("isMissionLevel", &GameManager::isMissionLevel);
    t.Op("SetGamePlayable", &GameManager::SetGamePlayable)
        .Op("PlayableStart", &GameManager::PlayableStart)
        .Op("MainMenuOpened", &GameManager::MainMenuOpened)
        .Op("GameStart", &GameManager::GameStart)
        .Op("Win", &GameManager::Win)
        .Op("OpenSettings", &GameManager::OpenSettings)
        .Op("CloseSettings", &GameManager::CloseSettings)
        .Op("LoadLevel", &GameManager::LoadLevel);
}
