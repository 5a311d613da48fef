/*
 * Serves the rewarded requests raised through AdControl with ads from the mediation service.
 * Start() attaches ShowRewarded(); loading and polling begin there if the service is already
 * initialised, otherwise in InitializedAdSdk(). ShowRewarded() stores the request's two actions
 * and sets _requestShown, and the reward, hidden or display-failed event that comes first settles
 * the request and clears all three. The next ad is then loaded. OnDisable() drops the
 * subscriptions and the polling, and a later OnEnable() runs Start() again to restore them.
 */
#include "services/AdMediationControl.h"

#include "platform/outside/Ads.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "services/AdMediationInit.h"
#include "services/AttributionTracker.h"
#include "services/CloudServicesManager.h"
#include "services/RemoteConfigManager.h"

using platform::AdEvents;
using platform::AdMediationService;

namespace {
// Rewarded ads that may still be shown; with no remote settings manager nothing is allowed.
int RewardedAllowance() {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    return remote ? remote->GetRWRemainingCount() : 0;
}
}  // namespace

void AdMediationControl::Awake() {
    // When AwakeSingleton() returns false this component is not set up further and RwId stays
    // unread.
    if (!AwakeSingleton()) return;
    RwId = platform::ServiceSettings::GetString("ads.rewardedAdUnitId");
    if (RwId.empty()) platform::Log::Warning("ads: no rewarded ad unit (ads.rewardedAdUnitId)");
}

void AdMediationControl::OnEnable() {
    AdEvents::OnSdkInitializedEvent.Subscribe(this, &AdMediationControl::InitializedAdSdk);
    AdEvents::OnRewardedAdLoadedEvent.Subscribe(this, &AdMediationControl::RewardedLoad);
    AdEvents::OnRewardedAdHiddenEvent.Subscribe(this, &AdMediationControl::OnRewardedHiddenEvent);
    AdEvents::OnRewardedAdRevenuePaidEvent.Subscribe(this,
                                                     &AdMediationControl::OnAdRevenuePaidEvent);
    AdEvents::OnRewardedAdReceivedRewardEvent.Subscribe(this,
                                                        &AdMediationControl::OnReceivedRewarded);
    AdEvents::OnRewardedAdFailedToDisplayEvent.Subscribe(
        this, &AdMediationControl::OnAdDisplayFailedEvent);
    // Clicks need nothing from the game.
    if (_started) Start();  // enabled again: back to where start left things
}

void AdMediationControl::Start() {
    _started = true;
    // Loaded once and kept, because Start() also runs on each later enabling.
    if (!_levelData) _levelData = LevelData::Load();
    AttachShowRewarded();
    AdMediationService* ads = AdMediationService::Instance();
    // The service may have finished initialising before this component subscribed, in which case
    // no event would come to start the loading.
    if (ads && ads->IsInitialized()) {
        ads->LoadRewardedAd(RwId);
        StartReadiness();
    }
}

void AdMediationControl::OnDisable() {
    AdEvents::OnSdkInitializedEvent.Unsubscribe(this, &AdMediationControl::InitializedAdSdk);
    AdEvents::OnRewardedAdLoadedEvent.Unsubscribe(this, &AdMediationControl::RewardedLoad);
    AdEvents::OnRewardedAdHiddenEvent.Unsubscribe(this, &AdMediationControl::OnRewardedHiddenEvent);
    AdEvents::OnRewardedAdRevenuePaidEvent.Unsubscribe(this,
                                                       &AdMediationControl::OnAdRevenuePaidEvent);
    AdEvents::OnRewardedAdReceivedRewardEvent.Unsubscribe(this,
                                                          &AdMediationControl::OnReceivedRewarded);
    AdEvents::OnRewardedAdFailedToDisplayEvent.Unsubscribe(
        this, &AdMediationControl::OnAdDisplayFailedEvent);
    AdControl::OnShowRewarded.Unsubscribe(this, &AdMediationControl::ShowRewarded);
    // Reset together with the subscription; otherwise AttachShowRewarded() would return early on
    // the next enabling and requests would find no listener.
    _showAttached = false;
    _isControlActive = false;
    if (_routineRunning) StopRoutine(_routine);
    // A stopped routine does not reach its own last line, so the flag is cleared here; left true,
    // it would keep StartReadiness() from ever polling again.
    _routineRunning = false;
}

void AdMediationControl::AttachShowRewarded() {
    // Once: attached at start and again at every successful start of the service, one
    // request would show its ad twice.
    if (_showAttached) return;
    _showAttached = true;
    AdControl::OnShowRewarded.Subscribe(this, &AdMediationControl::ShowRewarded);
}

void AdMediationControl::StartReadiness() {
    // Start() and InitializedAdSdk() can both get here, and a second loop would double the
    // notifications and load requests.
    if (_routineRunning) return;
    _routineRunning = true;
    _routine = StartRoutine(ReadinessControl());
}

platform::Routine AdMediationControl::ReadinessControl() {
    _isControlActive = true;
    while (_isControlActive) {
        AdMediationService* ads = AdMediationService::Instance();
        if (ads && ads->IsInitialized()) {
            // Each round either announces a ready ad or asks for one, so a load that failed is
            // tried again after kReadinessPeriod without handling the failure itself.
            if (ads->IsRewardedAdReady(RwId))
                AdControl::OnLoadRewarded.Raise(true);
            else
                LoadRewarded();
        }
        co_await platform::WaitRealtime(kReadinessPeriod);
    }
    _routineRunning = false;
}

bool AdMediationControl::ISReadyRewarded() const {
    AdMediationService* ads = AdMediationService::Instance();
    // The allowance is tested here and not in ShowRewarded(), so a button has to ask this first
    // for the limit to hold. Only a count of 0 blocks.
    return ads && ads->IsInitialized() && RewardedAllowance() != 0 && ads->IsRewardedAdReady(RwId);
}

void AdMediationControl::LoadRewarded() {
    AdMediationService* ads = AdMediationService::Instance();
    if (ads && ads->IsInitialized() && !ads->IsRewardedAdReady(RwId)) ads->LoadRewardedAd(RwId);
}

void AdMediationControl::ShowRewarded(const AdControl::Action& success,
                                      const AdControl::Action& failure) {
    AdMediationService* ads = AdMediationService::Instance();
    // One ad at a time: a request made while another one's ad is up fails at once, and the
    // ad on screen keeps the actions of the request that showed it.
    const bool ready = ads && ads->IsInitialized() && ads->IsRewardedAdReady(RwId);
    if (!ready || _requestShown) {
        if (failure) failure();
        // Raised before LoadRewarded(): if the load reported at once, its true would otherwise be
        // overridden by this false.
        AdControl::OnLoadRewarded.Raise(false);
        LoadRewarded();
        return;
    }
    _successAction = success;
    _failAction = failure;
    // Set, like the actions, before the ad is shown, so a failure reported from inside
    // ShowRewardedAd() finds the request open.
    _requestShown = true;
    if (AttributionTracker* tracker = AttributionTracker::instance.Get())
        tracker->SendImpresssionEvent();
    ads->ShowRewardedAd(RwId, kPlacement);
}

void AdMediationControl::InitializedAdSdk(const platform::AdSdkConfiguration& configuration) {
    if (!configuration.isSuccessfullyInitialized) {
        // Each failed initialisation schedules one new attempt, so attempts go on for as long as
        // failures are reported.
        Invoke(kInitRetryDelay, [this] { InitAdsAgain(); });
        return;
    }
    // Start() has normally attached it already, and then this call does nothing.
    AttachShowRewarded();
    if (AdMediationService* ads = AdMediationService::Instance()) ads->LoadRewardedAd(RwId);
    StartReadiness();
}

void AdMediationControl::InitAdsAgain() {
    AdMediationInit::InitAdService();
}

void AdMediationControl::RewardedLoad(const std::string&, const platform::AdInfo&) {
    AdControl::OnLoadRewarded.Raise(true);
}

void AdMediationControl::OnReceivedRewarded(const std::string&, const platform::AdReward&,
                                            const platform::AdInfo&) {
    // A reward without an open request pays nothing, so a repeated event cannot pay twice.
    if (!_requestShown) return;
    // Cleared before the action runs: what the action does may start the next request.
    AdControl::Action success = std::move(_successAction);
    // A moved-from std::function is valid but not guaranteed empty, so it is emptied explicitly.
    _successAction = nullptr;
    // Dropping the failure action as well means the hidden event that follows a rewarded ad finds
    // nothing to fail.
    _failAction = nullptr;
    _requestShown = false;
    if (success) success();
    // Comes after the action, and loads only if no ad is ready by then.
    LoadRewarded();
}

void AdMediationControl::FailShown() {
    if (!_requestShown) return;  // the reward came first: the request is over
    // Taken out before it runs, as in OnReceivedRewarded(), so a new request made by the action
    // keeps its own actions.
    AdControl::Action failure = std::move(_failAction);
    _successAction = nullptr;
    _failAction = nullptr;
    _requestShown = false;
    if (failure) failure();
    LoadRewarded();
}

void AdMediationControl::OnRewardedHiddenEvent(const std::string&, const platform::AdInfo&) {
    // Closing counts as failure only while the request is open: after a reward FailShown() returns
    // at once.
    FailShown();
}

void AdMediationControl::OnAdDisplayFailedEvent(const std::string&, const platform::AdErrorInfo&,
                                                const platform::AdInfo&) {
    FailShown();
}

void AdMediationControl::OnAdRevenuePaidEvent(const std::string&, const platform::AdInfo* adInfo) {
    if (!adInfo) return;
    // Level 0 is reported if no level data has been loaded, for example before Start() has run.
    const int lastLevel = _levelData ? _levelData->LastLevel() : 0;
    const platform::AnalyticsParameters parameters = {
        {"ad_platform", platform::ServiceSettings::GetString("ads.mediationName")},
        {"ad_source", adInfo->networkName},
        {"ad_unit_name", adInfo->adUnitIdentifier},
        {"level", static_cast<int64_t>(lastLevel)},
        {"ad_format", adInfo->adFormat},
        {"value", adInfo->revenue},
        {"currency", std::string("USD")},
    };
    // The same payment goes to two receivers: here with the parameter list and level, and below to
    // the attribution tracker, if there is one, as the bare ad info.
    CloudServicesManager::SendImpressionEvent(*adInfo, parameters, lastLevel);
    if (AttributionTracker* tracker = AttributionTracker::instance.Get())
        tracker->SendAdRevenuePaidEvent(*adInfo);
}

RAILSHOT_COMPONENT(AdMediationControl) {
    t.Base<SingletonBase>();
}
