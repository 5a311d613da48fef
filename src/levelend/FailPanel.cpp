#include "levelend/FailPanel.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/RewardedReady.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(FailPanel) {
    t.Field("_nextLevel", &FailPanel::_nextLevel)
        .Field("_restart", &FailPanel::_restart)
        .Field("_hintText", &FailPanel::_hintText);
    t.Op("RestartLevel", &FailPanel::RestartLevel)
        .Op("NextLevel", &FailPanel::NextLevel)
        .Op("ShowRewarded", &FailPanel::ShowRewarded)
        .Op("FailRewarded", &FailPanel::FailRewarded)
        .Op("ShowIS", &FailPanel::ShowIS);
}

void FailPanel::Awake() {
    EventManager::OnFinishLevel.Raise();
    _levelData = LevelData::Load();
    _hintData = HintData::Load();
    if (platform::Text* hint = _hintText.Get()) hint->SetText(_hintData->GetHint());
    if (platform::Button* b = _nextLevel.Get()) {
        b->SetInteractable(RewardedAdReady());
        b->onClick.Subscribe(this, &FailPanel::ShowRewarded);
    }
    if (platform::Button* b = _restart.Get()) {
        b->SetInteractable(true);
        b->onClick.Subscribe(this, &FailPanel::ShowIS);
    }
    // Not yet: the skip button would follow the ad load notification (LoadRewardedControl)
    // here, and stop following it when the panel goes.
}

void FailPanel::Lock() {
    if (platform::Button* b = _nextLevel.Get()) b->SetInteractable(false);
    if (platform::Button* b = _restart.Get()) b->SetInteractable(false);
}

void FailPanel::LoadRewardedControl(bool loaded) {
    if (decided_) return;
    if (platform::Button* b = _nextLevel.Get()) b->SetInteractable(loaded);
}

void FailPanel::ShowRewarded() {
    if (decided_) return;
    Lock();
    if (!RewardedAdReady()) {
        // No ad after all: the player can still play the level again.
        FailRewarded();
        return;
    }
    // Not yet: the ad is requested here with NextLevel on success and FailRewarded on failure.
}

void FailPanel::FailRewarded() {
    if (decided_) return;
    if (platform::Button* b = _nextLevel.Get()) b->SetInteractable(RewardedAdReady());
    // Restart stays open whenever the skip fails, so the panel never leaves the player stuck.
    if (platform::Button* b = _restart.Get()) b->SetInteractable(true);
}

void FailPanel::NextLevel() {
    if (decided_) return;
    decided_ = true;
    Lock();
    // The failed level counts as completed, rank points included; it pays no level rewards.
    if (!_levelData) _levelData = LevelData::Load();
    _levelData->CompletedLevel();
    if (GameManager* gm = GameManager::instance.Get()) gm->LoadLevel();
}

void FailPanel::ShowIS() {
    RestartLevel();
}

void FailPanel::RestartLevel() {
    if (decided_) return;
    decided_ = true;
    Lock();
    if (GameManager* gm = GameManager::instance.Get()) gm->LoadLevel();
}
