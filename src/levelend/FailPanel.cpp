/*
 * Runs the choice after a lost level: play it again, or skip it for a rewarded ad. Awake fills the
 * panel and wires the buttons; the skip goes through ShowRewarded, whose callbacks lead to
 * NextLevel or FailRewarded, while restart goes through ShowIS to RestartLevel. NextLevel and
 * RestartLevel both set decided_, so whichever comes first wins and later presses or ad answers
 * change nothing.
 */
#include "levelend/FailPanel.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/RewardedReady.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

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
    // The skip button follows the ad load notification while the panel is up.
    AdControl::OnLoadRewarded.Subscribe(this, &FailPanel::LoadRewardedControl);
}

// Ends the subscription made in Awake, so ad load notices no longer reach a hidden panel.
void FailPanel::OnDisable() {
    AdControl::OnLoadRewarded.Unsubscribe(this, &FailPanel::LoadRewardedControl);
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
    // FailRewarded undoes this lock for restart, and for the skip only if an ad is ready.
    Lock();
    if (!RewardedAdReady()) {
        // No ad after all: the player can still play the level again.
        FailRewarded();
        return;
    }
    // The callbacks may run after the panel is gone, so they look it up again through a Ref
    // instead of keeping a bare pointer.
    const platform::Ref<FailPanel> self(this);
    AdControl::RequestRewarded(
        [self] {
            if (FailPanel* p = self.Get()) p->NextLevel();
        },
        [self] {
            if (FailPanel* p = self.Get()) p->FailRewarded();
        });
}

void FailPanel::FailRewarded() {
    if (decided_) return;
    if (platform::Button* b = _nextLevel.Get()) b->SetInteractable(RewardedAdReady());
    // Restart stays open whenever the skip fails, so the panel never leaves the player stuck.
    if (platform::Button* b = _restart.Get()) b->SetInteractable(true);
}

void FailPanel::NextLevel() {
    if (decided_) return;
    // Set before CompletedLevel, so a repeated ad answer cannot count the level twice.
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

// Loads without calling CompletedLevel, so a restart does not advance the progress.
void FailPanel::RestartLevel() {
    if (decided_) return;
    decided_ = true;
    Lock();
    if (GameManager* gm = GameManager::instance.Get()) gm->LoadLevel();
}
