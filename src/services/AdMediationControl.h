#pragma once
// Drives the ad mediation service behind the rewarded-ad contract (AdControl): keeps a
// rewarded ad loaded, tells the game when one is ready, shows it on request and turns the
// service's callbacks into the requester's success or failure action. Every paid impression
// goes to analytics and attribution.
#include <memory>
#include <string>

#include "core/LevelData.h"
#include "core/Singleton.h"
#include "platform/outside/AdEvents.h"
#include "platform/scene/Routine.h"
#include "services/AdControl.h"

class AdMediationControl : public Singleton<AdMediationControl> {
public:
    static constexpr const char* kPlacement = "Rewarded";
    static constexpr float kReadinessPeriod = 1.5f;  // seconds, real time
    static constexpr float kInitRetryDelay = 3.f;

    // The rewarded ad unit (the setting "ads.rewardedAdUnitId", read at creation).
    std::string RwId;
    std::shared_ptr<const LevelData> _levelData;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // The service is up, the rewarded allowance is not used up and an ad is loaded.
    bool ISReadyRewarded() const;
    // Asks the service for an ad when it is up and none is ready.
    void LoadRewarded();
    // The request (attached to AdControl::OnShowRewarded).
    void ShowRewarded(const AdControl::Action& success, const AdControl::Action& failure);

    // The service's callbacks.
    void InitializedAdSdk(const platform::AdSdkConfiguration& configuration);
    void InitAdsAgain();
    void RewardedLoad(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnReceivedRewarded(const std::string& adUnitId, const platform::AdReward& reward,
                            const platform::AdInfo& adInfo);
    void OnRewardedHiddenEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnAdDisplayFailedEvent(const std::string& adUnitId, const platform::AdErrorInfo& error,
                                const platform::AdInfo& adInfo);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo* adInfo);

    // A request's ad is on screen and has not paid or closed yet.
    bool RequestShown() const { return _requestShown; }

private:
    platform::Routine ReadinessControl();
    void AttachShowRewarded();
    void StartReadiness();
    // Ends the request on screen without a reward.
    void FailShown();

    platform::RoutineHandle _routine;
    bool _routineRunning = false;
    AdControl::Action _successAction;
    AdControl::Action _failAction;
    bool _requestShown = false;
    bool _isControlActive = false;
    bool _showAttached = false;
    bool _started = false;
};
