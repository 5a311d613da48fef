/*
 * Answers ad requests locally through one queue of timed callbacks. A request settles its outcome
 * and delay from ServiceSettings when it is made, Post stores the answer, and Update raises it
 * through AdEvents once it is due. Each ad unit moves from None through Loading and Ready to
 * Showing and back to None, and the house ad's view reports reward, click and close into the same
 * queue. A successful start must come before a load, and a load before each show, because a show
 * uses the ad up.
 */
#include "platform/outside/AdsStandIn.h"

#include <algorithm>
#include <cctype>

#include "platform/outside/AdsHouseAdView.h"
#include "platform/outside/Device.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace platform {

namespace {

// Not owned: whoever installs a service keeps it alive until another one, or nullptr, is
// installed.
AdMediationService* g_installed = nullptr;

constexpr int kErrorNoFill = 204;
constexpr int kErrorNotInitialized = -5;
constexpr int kErrorNotReady = -24;
constexpr int kErrorDisplay = -23;
constexpr int kErrorNoView = -1;

// Real time rather than game time, because the house ad holds the time scale at 0 while queued
// callbacks still have to fall due.
double Now() {
    return Time::RealTime();
}

}  // namespace

AdMediationService* AdMediationService::Instance() {
    if (g_installed) return g_installed;
    return AdsStandIn::Of();
}

void AdMediationService::SetInstanceForTests(AdMediationService* service) {
    g_installed = service;
}

AdsStandIn::AdsStandIn()
    : random_(static_cast<uint32_t>(ServiceSettings::GetNumber("ads.standIn.seed", 1))) {}

AdsStandIn::~AdsStandIn() = default;

AdsStandIn* AdsStandIn::Of(World* world) {
    return world ? world->GetSystem<AdsStandIn>() : nullptr;
}

void AdsStandIn::SetInvokeEventsOnMainThread(bool mainThread) {
    mainThread_ = mainThread;
}

void AdsStandIn::SetNetworkInvokeEventsOnMainThread(bool) {
    // The house ads carry no network of their own.
}

// The cast to unsigned char matters: std::isalnum is undefined for negative values, which a plain
// char can hold.
bool AdsStandIn::SdkKeyValid() const {
    return sdkKey_.size() == kSdkKeyLength &&
           std::all_of(sdkKey_.begin(), sdkKey_.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The largest result is (2^24 - 1) / 2^24, just below 1, so a fill rate of 1 accepts every roll
// and a rate of 0 accepts none.
double AdsStandIn::Roll() {
    // 24 random bits as a fraction in [0, 1): the same on every machine.
    return static_cast<double>(random_() >> 8) / static_cast<double>(1u << 24);
}

void AdsStandIn::Post(double at, std::function<void()> raise) {
    pending_.push_back({at, posted_++, std::move(raise)});
}

// Due entries are moved out of pending_ before the first one runs, since a callback may call Post
// and grow the vector during the loop. They run by due time, then by posting order: with entries
// due at 11.0 and 10.5, a frame at 11.2 runs the 10.5 one first even if it was posted second.
void AdsStandIn::Update(float) {
    if (pending_.empty()) return;
    const double now = Now();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    // What these raise may post again: that waits for a later frame.
    for (auto& p : due) p.raise();
}

void AdsStandIn::InitializeSdk() {
    if (initialized_ || initializing_) return;
    if (!mainThread_)
        Log::Warning("ads: callbacks are delivered on the main thread whatever the switch says");
    initializing_ = true;
    // Every accepted start counts, including one with a bad key. With initFailures at 2, attempts
    // 1 and 2 fail and attempt 3 can succeed.
    const int attempt = ++initAttempts_;
    const int failures =
        static_cast<int>(ServiceSettings::GetNumber("ads.standIn.initFailures", 0));
    AdSdkConfiguration config;
    if (!SdkKeyValid()) {
        config.error =
            "the SDK key is not " + std::to_string(kSdkKeyLength) + " letters and digits";
    } else if (failures < 0 || attempt <= failures) {
        config.error = "the service did not answer (start " + std::to_string(attempt) + ")";
    } else {
        config.isSuccessfullyInitialized = true;
    }
    const double delay =
        std::max(0.0, ServiceSettings::GetNumber("ads.standIn.initDelaySeconds", 0.3));
    // Both flags are settled before the event is raised, so a listener can load an ad at once
    // after a success or call InitializeSdk again after a failure.
    Post(Now() + delay, [this, config] {
        initializing_ = false;
        initialized_ = config.isSuccessfullyInitialized;
        if (!initialized_) Log::Warning("ads: start failed: " + config.error);
        AdEvents::OnSdkInitializedEvent.Raise(config);
    });
}

void AdsStandIn::LoadRewardedAd(const std::string& adUnitId) {
    if (!initialized_ || adUnitId.empty()) {
        Post(Now(), [adUnitId] {
            AdEvents::OnRewardedAdLoadFailedEvent.Raise(
                adUnitId, AdErrorInfo{kErrorNotInitialized, "the service has not started"});
        });
        return;
    }
    Unit& unit = units_[adUnitId];
    if (unit.state != AdState::None) return;  // loading, ready or on screen already
    unit.state = AdState::Loading;
    const double delay =
        std::max(0.0, ServiceSettings::GetNumber("ads.standIn.loadDelaySeconds", 1.0));
    const double fillRate = ServiceSettings::GetNumber("ads.standIn.fillRate", 1.0);
    // Rolled at the request, not at delivery, so results follow the order of accepted loads
    // whatever their delays. At a fill rate of 0.25, a roll of 0.1 fills and a roll of 0.25 does
    // not.
    const bool filled = Roll() < fillRate;
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = ServiceSettings::GetString("ads.standIn.adFormat", "REWARDED");
    info.networkName = ServiceSettings::GetString("ads.standIn.networkName", "House");
    info.revenue = std::max(0.0, ServiceSettings::GetNumber("ads.standIn.revenueUsd", 0.01));
    Post(Now() + delay, [this, adUnitId, filled, info] {
        Unit& u = units_[adUnitId];
        if (u.state != AdState::Loading) return;
        if (!filled) {
            u.state = AdState::None;
            AdEvents::OnRewardedAdLoadFailedEvent.Raise(adUnitId,
                                                        AdErrorInfo{kErrorNoFill, "No Fill"});
            return;
        }
        // State and info are stored before the event, so a listener already finds the ad ready and
        // may show it from inside the callback.
        u.state = AdState::Ready;
        u.info = info;
        AdEvents::OnRewardedAdLoadedEvent.Raise(adUnitId, u.info);
    });
}

bool AdsStandIn::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return initialized_ && it != units_.end() && it->second.state == AdState::Ready;
}

void AdsStandIn::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    auto failLater = [this](const std::string& unitId, const AdErrorInfo& error,
                            const AdInfo& info) {
        Post(Now(), [unitId, error, info] {
            AdEvents::OnRewardedAdFailedToDisplayEvent.Raise(unitId, error, info);
        });
    };
    if (!IsRewardedAdReady(adUnitId)) {
        AdInfo info;
        info.adUnitIdentifier = adUnitId;
        info.placement = placement;
        failLater(adUnitId, {kErrorNotReady, "no ad is ready for this ad unit"}, info);
        return;
    }
    Unit& unit = units_[adUnitId];
    unit.info.placement = placement;
    // Shown or not, this ad is used up.
    unit.state = AdState::None;
    // One house ad at a time across all units: a second unit's show fails while the first ad is
    // up, and its loaded ad is spent as well.
    if (ServiceSettings::GetBool("ads.standIn.displayFails", false) || shown_) {
        failLater(adUnitId, {kErrorDisplay, "the ad could not be displayed"}, unit.info);
        return;
    }
    World* world = World::Current();
    Object* root =
        world ? world->Instantiate(kAdTemplate, vec3(0.f), quat(1.f, 0.f, 0.f, 0.f)) : nullptr;
    AdsHouseAdView* view = root ? root->GetComponentInChildren<AdsHouseAdView>(true) : nullptr;
    if (!view) {
        if (root) Destroy(root);
        Log::Error(std::string("ads: the house ad template '") + kAdTemplate + "' cannot be shown");
        failLater(adUnitId, {kErrorNoView, "the ad could not be drawn"}, unit.info);
        return;
    }
    world->KeepAcrossScenes(root);
    // Set only once a view exists. Until OnAdClosed resets it, further loads for this unit are
    // ignored without an event.
    unit.state = AdState::Showing;
    shown_ = root;
    view->adUnitId = adUnitId;
    view->seconds =
        static_cast<float>(std::max(0.0, ServiceSettings::GetNumber("ads.standIn.adSeconds", 5)));
    const std::string autoClose = ServiceSettings::GetString("ads.standIn.autoClose", "headless");
    if (autoClose != "headless" && autoClose != "always" && autoClose != "never")
        Log::Warning("ads: unknown ads.standIn.autoClose '" + autoClose +
                     "' (headless, always, never): closing by itself headless only");
    view->autoClose = autoClose == "always" || (autoClose != "never" && !Device::Interactive());
    view->closeAfterSeconds =
        static_cast<float>(ServiceSettings::GetNumber("ads.standIn.closeAfterSeconds", -1));
    // Begin draws the first countdown from `seconds`, so the view's fields have to be filled in
    // before this call.
    view->Begin();
    // Copied because the callback runs in a later update, when the unit's info may have changed.
    // Revenue listeners get a pointer to this copy, valid only during the raise.
    const AdInfo info = unit.info;
    Post(Now(), [adUnitId, info] {
        AdEvents::OnRewardedAdDisplayedEvent.Raise(adUnitId, info);
        AdEvents::OnRewardedAdRevenuePaidEvent.Raise(adUnitId, &info);
    });
}

// The view calls this before Close when both happen in one frame, so the reward is queued first
// and listeners hear of it before the ad is hidden.
void AdsStandIn::OnAdRewarded(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    const AdInfo info = it != units_.end() ? it->second.info : AdInfo{};
    AdReward reward{ServiceSettings::GetString("ads.standIn.rewardLabel", "Reward"),
                    static_cast<int>(ServiceSettings::GetNumber("ads.standIn.rewardAmount", 1))};
    Post(Now(), [adUnitId, reward, info] {
        AdEvents::OnRewardedAdReceivedRewardEvent.Raise(adUnitId, reward, info);
    });
}

void AdsStandIn::OnAdClicked(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    const AdInfo info = it != units_.end() ? it->second.info : AdInfo{};
    Post(Now(), [adUnitId, info] { AdEvents::OnRewardedAdClickedEvent.Raise(adUnitId, info); });
}

// The unit is freed at once while the hidden event waits in the queue, so a listener to that event
// can load the next ad straight away.
void AdsStandIn::OnAdClosed(const std::string& adUnitId) {
    shown_ = nullptr;
    auto it = units_.find(adUnitId);
    AdInfo info;
    if (it != units_.end()) {
        info = it->second.info;
        if (it->second.state == AdState::Showing) it->second.state = AdState::None;
    }
    Post(Now(), [adUnitId, info] { AdEvents::OnRewardedAdHiddenEvent.Raise(adUnitId, info); });
}

}  // namespace platform
