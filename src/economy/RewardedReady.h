#pragma once
// Whether a rewarded ad can be shown now. Every button that pays for a watched ad asks this:
// without the ad service in the scene no ad is ever ready.
#include "services/AdMediationControl.h"

inline bool RewardedAdReady() {
    const AdMediationControl* ads = AdMediationControl::Instance();
    return ads && ads->ISReadyRewarded();
}
