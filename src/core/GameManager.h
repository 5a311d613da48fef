#pragma once
// The flow of one level scene: it decides when play begins (the first tap once the start menu is
// up and play is allowed), raises OnGameStart, offers the level's trial gun, turns a win into
// OnWin, pauses the game while the settings panel is open and runs the transition to the next
// level's scene. Its flags are the running level's shared state.
#include <memory>

#include "core/LevelData.h"
#include "core/WeaponType.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class GameManager : public platform::Component {
public:
    // The level's GameManager (set at creation; the last one created wins).
    static inline platform::Ref<GameManager> instance;

    // Scene data.
    // Exposes "Music" (dB) for the settings pause and "Cutoff freq" for the hurt effects.
    platform::AudioMixer* audioMixer = nullptr;
    platform::Ref<platform::Object> music;
    // The level transition overlay; trigger "Start" plays its closing.
    platform::Ref<platform::Animator> loadLevelAnim;
    bool stopPlayableAtStart = false;
    bool isMissionLevel = false;

    // State of the running level.
    bool isGameStart = false;
    bool isGameFinish = false;
    bool isGamePlayable = true;
    bool isMainMenuOpened = false;
    std::shared_ptr<const LevelData> _levelData;

    void Awake() override;
    void Update() override;

    void SetGamePlayable(bool value) { isGamePlayable = value; }
    // Play may begin (tutorials call it once their intro is over).
    void PlayableStart();
    void MainMenuOpened() { isMainMenuOpened = true; }
    // Starts the level: raises OnGameStart (again when called again) and offers the trial gun.
    void GameStart();
    void Win();
    // The settings pause: time stands still and the music is silenced while the panel is open.
    void OpenSettings();
    void CloseSettings();
    // Plays the transition overlay's closing and, 1.5 s later (game time), loads the scene of
    // the saved current level.
    void LoadLevel();

    static constexpr float kTransitionSeconds = 1.5f;

private:
    bool FirstTapThisFrame() const;
    platform::Routine LoadLevelRoutine();
};
