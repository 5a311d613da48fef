#pragma once
// The fail panel: a random hint, restart, and skip the level for a watched rewarded ad. Restart
// stays open whenever a skip does not happen (no ad, or the ad failed), so the panel always
// offers a way on.
#include <memory>

#include "core/LevelData.h"
#include "levelend/HintData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class FailPanel : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Button> _nextLevel;  // skip the level by rewarded ad
    platform::Ref<platform::Button> _restart;
    platform::Ref<platform::Text> _hintText;

    std::shared_ptr<const LevelData> _levelData;
    std::shared_ptr<const HintData> _hintData;

    // The panel is inactive until the player dies: this is when it is first shown.
    void Awake() override;
    void OnDisable() override;

    void RestartLevel();
    // The ad was watched: the level counts as completed and the next one loads.
    void NextLevel();
    void ShowRewarded();
    void FailRewarded();
    void ShowIS();
    void LoadRewardedControl(bool loaded);

private:
    void Lock();
    bool decided_ = false;
};
