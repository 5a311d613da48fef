#pragma once
// The rewarded-ad contract every rewarded button goes through.
//
//   if (auto* ads = AdMediationControl::Instance(); ads && ads->ISReadyRewarded())
//       AdControl::RequestRewarded([this] { Pay(); }, [this] { Unlock(); });
//   AdControl::OnLoadRewarded.Subscribe(this, &MyButton::RewardedControl);  // enable/disable
//
// Exactly one of the two actions runs per request: the success action once the reward is
// earned, the failure action when the ad is closed early, fails to show, or no ad is ready
// at the time of the request (then at once, and listeners hear OnLoadRewarded(false)).
// Either action may be empty. Everything runs on the main thread.
#include <functional>

#include "platform/scene/Event.h"

class AdControl {
public:
    using Action = std::function<void()>;

    // Request a rewarded ad (AdMediationControl::ShowRewarded listens).
    static inline platform::Notification<const Action&, const Action&> OnShowRewarded;
    // true whenever a rewarded ad is loaded or found ready; false when a request found none.
    static inline platform::Notification<bool> OnLoadRewarded;

    // Raises OnShowRewarded; with nobody listening (no ad service in the game) the request
    // fails at once, as it would with no ad ready.
    static void RequestRewarded(const Action& onSuccess, const Action& onFailure);
    // Empties every notification above.
    static void RemoveAllListeners();
};
