/*
 * Holds the two ways on from a finished level: showing the dynamite progress or loading the saved
 * level.
 */
#include "levelend/LevelEndWayOn.h"

#include <string>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "hud/DynamiteCanvas.h"
#include "platform/scene/Log.h"

bool OpenDynamiteProgress() {
    DynamiteCanvas* dynamite = DynamiteCanvas::Instance();
    if (!dynamite || DynamiteCanvas::IsCompleted()) return false;
    dynamite->OpenPanel();
    return true;
}

void LoadSavedLevel() {
    platform::Log::Info("Open Scene : " + std::to_string(LevelData::Load()->GetLastSceneIndex()));
    // Without a game manager only the log line is written.
    if (GameManager* gm = GameManager::instance.Get()) gm->LoadLevel();
}
