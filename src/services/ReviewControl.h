#pragma once
// The store's in-app review prompt and the rule for when it is asked for: the level index of
// the menu being shown is a multiple of the remote setting "RATE_US_SHOW" and at least one
// campaign level has been completed (RemoteConfigManager::GetRateLevel). When the rule passes at
// the start of a level's menu, the review flow is launched once for that many completed levels
// ("ReviewAskedAt" holds the "PlayedLevel" it was asked at), so a restarted level never asks
// twice; the store's own quota decides whether the player sees anything.
#include <memory>

#include "core/LevelData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace platform {
class ReviewPrompt;
}

class ReviewControl : public platform::Component {
public:
    static constexpr float kLaunchDelay = 0.5f;
    static constexpr const char* kAskedKey = "ReviewAskedAt";

    // Scene data: ask when the rule passes (off: the rule is evaluated only).
    bool askWhenDue = true;

    platform::ReviewPrompt* _reviewManager = nullptr;
    std::shared_ptr<const LevelData> _levelData;
    bool rateLevel = false;  // the rule's answer at start

    void Start() override;
    // Launches the flow if the rule passed and it was not asked for at this progress yet.
    void RequestReview();
    platform::Routine LaunchReviewFlow();
};
