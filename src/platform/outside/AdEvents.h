#pragma once
// The ad mediation service's callbacks (the service's operations are in Ads.h) and the
// records they carry. The game's ad control and the remote settings' rewarded allowance
// listen to them directly.
#include <string>

#include "platform/scene/Event.h"

namespace platform {

// What the mediation service tells about one shown ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;  // US dollars
};

// The end of the service's start: whether it came up, and why not.
struct AdSdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string error;
};

// Why an ad could not be loaded or shown.
struct AdErrorInfo {
    int code = 0;
    std::string message;
};

// What a rewarded ad pays, as the ad unit is set up on the service.
struct AdReward {
    std::string label;
    int amount = 0;
};

class AdEvents {
public:
    // Every notification is raised on the main thread, never inside the call that caused it.

    // The service finished starting (successfully or not).
    static inline Notification<const AdSdkConfiguration&> OnSdkInitializedEvent;
    // A rewarded ad was loaded for the ad unit and can be shown.
    static inline Notification<const std::string&, const AdInfo&> OnRewardedAdLoadedEvent;
    // No rewarded ad could be loaded (no fill, service not started).
    static inline Notification<const std::string&, const AdErrorInfo&> OnRewardedAdLoadFailedEvent;
    // A rewarded ad was displayed: its ad unit and its information. Main thread.
    static inline Notification<const std::string&, const AdInfo&> OnRewardedAdDisplayedEvent;
    // The shown ad was closed.
    static inline Notification<const std::string&, const AdInfo&> OnRewardedAdHiddenEvent;
    // An ad asked to be shown could not be.
    static inline Notification<const std::string&, const AdErrorInfo&, const AdInfo&>
        OnRewardedAdFailedToDisplayEvent;
    // The player watched long enough to earn the reward.
    static inline Notification<const std::string&, const AdReward&, const AdInfo&>
        OnRewardedAdReceivedRewardEvent;
    static inline Notification<const std::string&, const AdInfo&> OnRewardedAdClickedEvent;
    // The impression was paid for. The information may be missing (nullptr).
    static inline Notification<const std::string&, const AdInfo*> OnRewardedAdRevenuePaidEvent;
};

}  // namespace platform
