#pragma once
// The attribution service's side of the game: it starts the service after the ad service's
// first successful start, counts every shown rewarded ad ("WatchedAd") and reports the 5th,
// 10th ... 40th with their milestone tokens, and reports the revenue of paid impressions.
// One instance, kept across scene loads; a later copy gives way.
#include <array>
#include <string>

#include "core/Singleton.h"
#include "platform/outside/AdEvents.h"
#include "platform/outside/Analytics.h"
#include "platform/scene/Ref.h"

class AttributionTracker : public SingletonBase {
public:
    AttributionTracker() { _keepAcrossScenes = true; }

    static inline platform::Ref<AttributionTracker> instance;

    static constexpr const char* kWatchedAdKey = "WatchedAd";
    static constexpr int kMilestoneStep = 5;
    static constexpr int kLastMilestone = 40;
    static constexpr int kConsentWaitingInterval = 6;

    // Settings ("attribution.appToken", "attribution.watchedAd5" ...), read at creation.
    std::string appToken;
    std::string WatchedAd5, WatchedAd10, WatchedAd15, WatchedAd20, WatchedAd25, WatchedAd30,
        WatchedAd35, WatchedAd40;
    // Scene data.
    platform::AttributionEnvironment Environment = platform::AttributionEnvironment::Sandbox;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Attached to the ad service's start: starts attribution once the ad service is up.
    void InitAttribution(const platform::AdSdkConfiguration& configuration);
    // One more shown ad (called just before it is shown).
    void SendImpresssionEvent();
    void SendAdRevenuePaidEvent(const platform::AdInfo& adInfo);

    // The milestone token for a count (empty when the count is no milestone).
    const std::string& MilestoneToken(int watched) const;

private:
    void StartAttribution();
};
