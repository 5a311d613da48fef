#pragma once
// Notifications of the ad mediation service that other services listen to directly. The
// service itself arrives with the rewarded ads; until then nothing raises these.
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

class AdEvents {
public:
    // A rewarded ad was displayed: its ad unit and its information. Main thread.
    static inline Notification<const std::string&, const AdInfo&> OnRewardedAdDisplayedEvent;
};

}  // namespace platform
