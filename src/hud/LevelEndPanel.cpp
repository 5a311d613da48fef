/*
 * Turns the end panel's two buttons into a single guarded choice. Awake announces the finished
 * level and subscribes the buttons that are set; the first press sets chosen_ and locks both.
 * Either choice ends in GameManager::LoadLevel, unless the dynamite panel takes over the loading.
 */
#include "hud/LevelEndPanel.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "hud/DynamiteCanvas.h"
#include "platform/scene/Registry.h"

void LevelEndPanel::Awake() {
    EventManager::OnFinishLevel.Raise();
    if (platform::Button* b = _nextLevel.Get())
        b->onClick.Subscribe(this, &LevelEndPanel::NextLevel);
    if (platform::Button* b = _restart.Get())
        b->onClick.Subscribe(this, &LevelEndPanel::RestartLevel);
}

// Greying out the buttons would not stop the two registered ops, so chosen_ is what NextLevel and
// RestartLevel test.
void LevelEndPanel::Lock() {
    chosen_ = true;
    if (platform::Button* b = _nextLevel.Get()) b->SetInteractable(false);
    if (platform::Button* b = _restart.Get()) b->SetInteractable(false);
}

void LevelEndPanel::NextLevel() {
    // One choice per panel: a second press would complete a second level.
    if (chosen_) return;
    Lock();
    // RestartLevel lacks this step: LoadLevel takes no argument in either case, so the progress
    // has to move on first.
    LevelData::Load()->CompletedLevel();
    DynamiteCanvas* dynamite = DynamiteCanvas::Instance();
    if (dynamite && !DynamiteCanvas::IsCompleted()) {
        GetObject()->SetActive(false);
        dynamite->OpenPanel();  // it loads the next level itself
        return;
    }
    if (GameManager* gm = GameManager::instance.Get()) gm->LoadLevel();
}

void LevelEndPanel::RestartLevel() {
    if (chosen_) return;
    Lock();
    if (GameManager* gm = GameManager::instance.Get()) gm->LoadLevel();
}

RAILSHOT_COMPONENT(LevelEndPanel) {
    t.Field("_nextLevel", &LevelEndPanel::_nextLevel).Field("_restart", &LevelEndPanel::_restart);
    t.Op("NextLevel", &LevelEndPanel::NextLevel).Op("RestartLevel", &LevelEndPanel::RestartLevel);
}
