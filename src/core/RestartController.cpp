/*
 * Advances the saved progress, then loads the scene that progress points to.
 */
#include "core/RestartController.h"

#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

void RestartController::Start() {
    _levelData = LevelData::Load();
}

void RestartController::RestartGame() {
    if (_isRestarting) return;
    _isRestarting = true;
    if (!_levelData) _levelData = LevelData::Load();  // called before its start
    // Must come before GetLastSceneIndex, which reads the saved position: with firstLevel 2 and
    // chapter 0, moving from level 1 to 2 loads index 4, not 3.
    _levelData->CompletedLevel();
    GetWorld()->LoadSceneAsync(_levelData->GetLastSceneIndex());
}

RAILSHOT_COMPONENT(RestartController) {
    t.Op("RestartGame", &RestartController::RestartGame);
}
