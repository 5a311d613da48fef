/*
 * Feeds the attribution service from two sides. Awake reads the tokens and either starts
 * attribution at once or waits for the ad service's initialized event, which may arrive several
 * times before it reports success. After that, shown ads go through a stored counter that picks a
 * milestone token, and paid impressions are forwarded with their revenue. Calls that find no
 * attribution service send nothing, but the counter still advances.
 */
#include "services/AttributionTracker.h"

#include <limits>

#include "platform/outside/Ads.h"
#include "platform/outside/DeviceStatus.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"

using platform::AdEvents;
using platform::ServiceSettings;

void AttributionTracker::Awake() {
    if (!instance) instance = this;
    // A later copy stops here, before it reads tokens or subscribes, so attribution is not set up
    // twice.
    if (!ClaimOrGiveWay(instance.Get())) return;  // the first one stays
    appToken = ServiceSettings::GetString("attribution.appToken");
    std::string* tokens[] = {&WatchedAd5,  &WatchedAd10, &WatchedAd15, &WatchedAd20,
                             &WatchedAd25, &WatchedAd30, &WatchedAd35, &WatchedAd40};
    // The setting names follow the array order: i = 0 reads "attribution.watchedAd5" and i = 7
    // reads "attribution.watchedAd40". Keep this order equal to the one in MilestoneToken.
    for (int i = 0; i < 8; ++i)
        *tokens[i] = ServiceSettings::GetString("attribution.watchedAd" +
                                                std::to_string((i + 1) * kMilestoneStep));
    platform::AdMediationService* ads = platform::AdMediationService::Instance();
    // The initialized event may already have fired before this object woke, so the current state
    // is checked first and the subscription is only the fallback.
    if (ads && ads->IsInitialized())
        StartAttribution();
    else
        AdEvents::OnSdkInitializedEvent.Subscribe(this, &AttributionTracker::InitAttribution);
}

void AttributionTracker::OnDisable() {
    AdEvents::OnSdkInitializedEvent.Unsubscribe(this, &AttributionTracker::InitAttribution);
}

void AttributionTracker::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void AttributionTracker::InitAttribution(const platform::AdSdkConfiguration& configuration) {
    // Attribution starts after the ad service's first successful start; a failed start is
    // tried again by the ads, and this waits for that.
    if (!configuration.isSuccessfullyInitialized) return;
    // Later starts of the ad service no longer reach this object once one has succeeded.
    AdEvents::OnSdkInitializedEvent.Unsubscribe(this, &AttributionTracker::InitAttribution);
    StartAttribution();
}

void AttributionTracker::StartAttribution() {
    platform::Attribution* attribution = platform::Attribution::Instance();
    // A second start is skipped, whichever path leads here.
    if (!attribution || attribution->IsStarted()) return;
    platform::AttributionConfig config;
    config.appToken = appToken;
    config.environment = Environment;
    config.attConsentWaitingInterval = kConsentWaitingInterval;
    config.externalDeviceId = platform::DeviceStatus::UniqueIdentifier();
    config.sendInBackground = true;
    attribution->Start(config);
}

const std::string& AttributionTracker::MilestoneToken(int watched) const {
    static const std::string none;
    // Zero, negative counts, counts above 40 and those between steps give the empty token: 7 fails
    // on 7 % 5 = 2, and 45 is past the last milestone. The static string lets the function return
    // a reference in that case too.
    if (watched <= 0 || watched > kLastMilestone || watched % kMilestoneStep != 0) return none;
    const std::string* tokens[] = {&WatchedAd5,  &WatchedAd10, &WatchedAd15, &WatchedAd20,
                                   &WatchedAd25, &WatchedAd30, &WatchedAd35, &WatchedAd40};
    // For 15 the index is 15 / 5 - 1 = 2, which is WatchedAd15; the check above keeps the index
    // within 0 to 7.
    return *tokens[watched / kMilestoneStep - 1];
}

void AttributionTracker::SendImpresssionEvent() {
    // A stored count at the 32-bit top (a damaged file) stays there rather than wrap.
    const int stored = platform::PrefsStore::GetInt(kWatchedAdKey, 0);
    const int watched = stored < std::numeric_limits<int32_t>::max() ? stored + 1 : stored;
    // The count is stored before any reporting, so it grows even when no token or service is
    // there.
    platform::PrefsStore::SetInt(kWatchedAdKey, watched);
    const std::string& token = MilestoneToken(watched);
    // Empty either because the count is no milestone or because the setting for this milestone is
    // empty.
    if (token.empty()) return;
    if (platform::Attribution* attribution = platform::Attribution::Instance())
        attribution->TrackEvent(token);
}

void AttributionTracker::SendAdRevenuePaidEvent(const platform::AdInfo& adInfo) {
    platform::Attribution* attribution = platform::Attribution::Instance();
    if (!attribution) return;
    platform::AttributionAdRevenue revenue;
    revenue.source = ServiceSettings::GetString("attribution.adRevenueSource");
    revenue.revenue = adInfo.revenue;
    revenue.currency = "USD";
    revenue.adRevenueNetwork = adInfo.networkName;
    revenue.adRevenueUnit = adInfo.adUnitIdentifier;
    revenue.adRevenuePlacement = adInfo.placement;
    attribution->TrackAdRevenue(revenue);
}

RAILSHOT_COMPONENT(AttributionTracker) {
    t.Base<SingletonBase>();
    t.Field("Environment", &AttributionTracker::Environment);
}
