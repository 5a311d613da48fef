#pragma once
// The level's screens and the HUD's context buttons. It swaps the start menu for the in-level
// HUD when play starts, shows and hides the reload, dynamite, cover and sniper buttons as the
// situation changes (walking, standing at an area, aiming, dynamite in hand, sniper mode), and
// runs the short end sequences that lead to the win and fail panels. Only one panel opens per
// level: the first sequence to reach its last step marks the level finished.
#include <memory>

#include "core/LevelData.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class UIManager : public platform::Component {
public:
    // The level's UI manager (set at creation).
    static inline platform::Ref<UIManager> instance;

    // Scene data.
    platform::Ref<platform::Object> mainMenu;   // the start menu, before the first tap
    platform::Ref<platform::Object> moneyMenu;  // gold and diamond counters
    platform::Ref<platform::Object> settingsPanel;
    platform::Ref<platform::Object> dynamiteCount;  // the HUD's dynamite counter
    platform::Ref<platform::Object> dynamiteButton;
    platform::Ref<platform::Object> reloadButton;
    platform::Ref<platform::Object> coverButton;  // the panel of the cover buttons
    platform::Ref<platform::Object> sniperButton;
    platform::Ref<platform::Object> inGameUI;  // the in-level HUD
    platform::Ref<platform::Object> winPanel;
    platform::Ref<platform::Object> failPanel;
    // The end jingles (optional), played as the win or fail sequence begins and the level's
    // music goes, and the music under the end panels, from the panel's opening on.
    platform::Ref<platform::AudioSource> winSound;
    platform::Ref<platform::AudioSource> failSound;
    platform::Ref<platform::AudioSource> endMusic;

    std::shared_ptr<const LevelData> _levelData;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Plain show and hide.
    void OpenMainMenu();
    void CloseMainMenu();
    void OpenInGameMenu();
    void CloseInGameMenu();
    void OpenSettings();
    void CloseSettings();
    void OpenMoneyUI();
    void CloseMoneyUI();
    void SniperButtonOpen();
    void SniperButtonClose();
    void CloseDynamiteButton();
    void CloseCoverButtons();
    void CloseReloadButton();

    // Guarded show: the dynamite button once dynamite is unlocked, with the sniper closed and
    // sticks left or one in hand (otherwise hidden). In hand, it is the button that puts the
    // stick away.
    void OpenDynamiteButton();
    // The cover panel where the area offers cover, with no dynamite in hand and cover not
    // locked (otherwise hidden).
    void OpenCoverButtons();
    // The reload button unless reloading is locked or dynamite is in hand; never hides it.
    void OpenReloadButton();

    // Bus handlers.
    void GameStart();
    void UsingDynamite();
    void DynamiteThrowed();
    void AimingStart();
    void AimingStop();
    void Win();
    void Fail();

    // Dynamite may be used at all: its unlock progress is complete.
    static bool DynamiteUnlocked();

    static constexpr float kWinMoneySeconds = 2.f;   // HUD hidden to money counters
    static constexpr float kWinPanelSeconds = 0.5f;  // money counters to the win panel
    static constexpr float kFailPanelSeconds = 1.5f;

private:
    platform::Routine WinSequence();
    platform::Routine FailSequence();
    bool LevelFinished() const;
    void MarkFinished();
    void HideHudAndMusic();
    static void PlayJingle(platform::AudioSource* jingle, platform::AudioSource* other);
    void StartEndMusic();
    static bool DynamiteInHand();

    bool finished_ = false;  // the level's end when the scene has no GameManager
};
