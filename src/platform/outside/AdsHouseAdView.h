#pragma once
// The full-screen house ad the stand-in ad service shows (template "outside/RewardedAd"):
// a picture drawn from UI shapes and text, a countdown and a progress bar on the unscaled
// clock, a small close button that ends the ad early (no reward), and, once the countdown is
// over, the reward and a big close button. While it is up the game is paused (time scale 0)
// and its sound muted; both come back as they were when it goes.
//
// Headless, or when asked, it closes itself: at the end of the countdown, or after
// `closeAfterSeconds` when that is earlier (which earns nothing).
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

class AdsHouseAdView : public Component {
public:
    // Scene data.
    Ref<Text> countdownText;
    Ref<Image> progressFill;
    Ref<Button> skipButton;     // closes at once; before the end nothing is earned
    Ref<Button> closeButton;    // shown once the reward is earned
    Ref<Button> installButton;  // the ad's own call to action
    Ref<Object> rewardBadge;    // shown once the reward is earned

    // Set by the service before the first frame.
    std::string adUnitId;
    float seconds = 5.f;
    bool autoClose = false;
    float closeAfterSeconds = -1.f;  // auto close only; below 0: at the end

    // Pauses and mutes the game and starts the countdown.
    void Begin();
    void Update() override;
    void OnDestroy() override;

    // The buttons' actions.
    void Close();
    void Click();

    float Elapsed() const { return elapsed_; }
    bool Rewarded() const { return rewarded_; }

private:
    void Refresh();
    void Restore();
    float elapsed_ = 0.f;
    bool begun_ = false;
    bool rewarded_ = false;
    bool closed_ = false;
    bool restored_ = false;
    float timeScaleBefore_ = 1.f;
    bool mutedBefore_ = false;
};

}  // namespace platform
