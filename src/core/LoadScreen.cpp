#include "core/LoadScreen.h"

#include <algorithm>

#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"

void LoadScreen::Awake() {
    _levelData = LevelData::Load();
    // The first load of a level reads every shared template (the level's whole interface): a
    // long frame, seen as the cinematic ends, unless it is done here.
    if (platform::World* w = GetWorld()) {
        const int target = TargetSceneIndex();
        w->PreloadScene(target);
        // After the cinematic, the saved level (once it was played, the screen loads that one).
        if (_levelData && _levelData->GetLastSceneIndex() != target)
            w->PreloadScene(_levelData->GetLastSceneIndex());
    }
}

void LoadScreen::Start() {
    ShowProgress(0.f);
    // A fresh start is never inside a side mission (the mission end screen's flag).
    platform::PrefsStore::SetInt("IsOpenMissionLevel", 0);
    _levelData = LevelData::Load();
    StartRoutine(LoadRoutine());
}

int LoadScreen::TargetSceneIndex() const {
    if (platform::PrefsStore::GetInt(LevelData::kPlayedCinematicLevelKey, 0) == 0)
        return LevelData::kCinematicSceneIndex;
    return _levelData ? _levelData->GetLastSceneIndex() : LevelData::kCinematicSceneIndex;
}

float LoadScreen::BarFill(float progress) {
    return std::clamp(progress / 0.9f, 0.f, 1.f);
}

void LoadScreen::ShowProgress(float fill) {
    loadingProgress = fill;
    if (platform::Image* bar = loadingBar.Get()) bar->SetFillAmount(fill);
}

platform::Routine LoadScreen::LoadRoutine() {
    co_await platform::Wait(kStartDelay);
    auto op = GetWorld()->LoadSceneAsync(TargetSceneIndex());
    op->allowSceneActivation = false;
    // The bar already follows the load while the screen holds it back.
    const double holdUntil = platform::Time::GameTime() + kHoldSeconds;
    while (!op->isDone && platform::Time::GameTime() + 1e-6 < holdUntil) {
        ShowProgress(BarFill(op->progress));
        co_await platform::NextFrame();
    }
    op->allowSceneActivation = true;
    while (!op->isDone) {
        ShowProgress(BarFill(op->progress));
        if (op->progress >= 0.9f) {
            ShowProgress(1.f);
            op->allowSceneActivation = true;
        }
        co_await platform::NextFrame();
    }
}

RAILSHOT_COMPONENT(LoadScreen) {
    t.Field("loadingBar", &LoadScreen::loadingBar)
        .Field("loadingProgress", &LoadScreen::loadingProgress);
}
