#pragma once
// Whether a rewarded ad can be shown now. Every button that pays for a watched ad asks this.
//
// Not yet: rewarded ads are not in the game. Until the ad service lands no ad is ever ready,
// so the ad buttons stay locked and no reward is paid for an ad.
inline bool RewardedAdReady() {
    return false;
}
