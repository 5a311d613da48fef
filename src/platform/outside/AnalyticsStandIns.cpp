#include "platform/outside/AnalyticsStandIns.h"

#include <algorithm>
#include <cctype>

#include "platform/outside/AnalyticsLog.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_ENUM(AttributionEnvironment, {{"Sandbox", 0}, {"Production", 1}});

namespace {

// Test overrides, held as plain pointers and never deleted here. Whoever sets one must keep it
// alive until it is replaced or cleared with nullptr.
CloudAnalytics* g_cloud = nullptr;
GameAnalytics* g_game = nullptr;
Attribution* g_attribution = nullptr;
SocialSdk* g_social = nullptr;

// Looked up on each call, so the result follows the current world; a pointer kept by a caller does
// not. Null without a world.
template <class StandIn>
StandIn* Current() {
    World* w = World::Current();
    return w ? w->GetSystem<StandIn>() : nullptr;
}

// Without a world there is no log, and the event is silently discarded.
void Write(std::string_view service, std::string_view name, const AnalyticsParameters& p = {}) {
    if (AnalyticsLog* log = AnalyticsLog::Of()) log->Write(service, name, p);
}

// The parameter is unsigned char because std::isdigit is undefined for negative values. With
// length 6, "abc123" passes, while "ABC123" and "abc12" do not.
bool LowerAlnum(const std::string& s, size_t length) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'z');
           });
}

}  // namespace

CloudAnalytics* CloudAnalytics::Instance() {
    return g_cloud ? g_cloud : Current<CloudAnalyticsStandIn>();
}
void CloudAnalytics::SetInstanceForTests(CloudAnalytics* s) {
    g_cloud = s;
}
GameAnalytics* GameAnalytics::Instance() {
    return g_game ? g_game : Current<GameAnalyticsStandIn>();
}
void GameAnalytics::SetInstanceForTests(GameAnalytics* s) {
    g_game = s;
}
Attribution* Attribution::Instance() {
    return g_attribution ? g_attribution : Current<AttributionStandIn>();
}
void Attribution::SetInstanceForTests(Attribution* s) {
    g_attribution = s;
}
SocialSdk* SocialSdk::Instance() {
    return g_social ? g_social : Current<SocialSdkStandIn>();
}
void SocialSdk::SetInstanceForTests(SocialSdk* s) {
    g_social = s;
}

// ------------------------------------------------------------------ cloud analytics

bool CloudAnalyticsStandIn::LogEvent(std::string_view name, const AnalyticsParameters& parameters,
                                     std::string* error) {
    // The reason is optional: a null error still gives false, just without text.
    if (name.empty()) {
        if (error) *error = "an analytics event needs a name";
        return false;
    }
    Write("cloudAnalytics", name, parameters);
    return true;
}

// ------------------------------------------------------------------ game analytics

void GameAnalyticsStandIn::Initialize() {
    // A repeated call writes no second line.
    if (initialized_) return;
    initialized_ = true;
    Write("gameAnalytics", "initialize");
}

void GameAnalyticsStandIn::SetCustomId(const std::string& userId) {
    // Only a change is logged. The stored id starts empty, so setting an empty id first writes
    // nothing. Unlike design events, this is accepted before Initialize.
    if (userId == customId_) return;
    customId_ = userId;
    Write("gameAnalytics", "setCustomId", {{"customId", userId}});
}

void GameAnalyticsStandIn::NewDesignEvent(std::string_view eventName) {
    if (!initialized_) {
        Log::Warning("game analytics: a design event before the start is dropped");
        return;
    }
    Write("gameAnalytics", "designEvent", {{"eventId", std::string(eventName)}});
}

// ------------------------------------------------------------------ attribution

void AttributionStandIn::Start(const AttributionConfig& config) {
    // The first successful start wins; a later configuration is ignored.
    if (started_) {
        Log::Warning("attribution: started already");
        return;
    }
    // A refused token leaves started_ false, so Start can be called again with a valid one.
    if (!LowerAlnum(config.appToken, 12)) {
        Log::Error(
            "attribution: the app token is not 12 lowercase letters and digits; "
            "the service does not start");
        return;
    }
    started_ = true;
    config_ = config;
    // The casts select the integer alternative of AnalyticsValue, so sendInBackground is written
    // as 1 or 0.
    Write("attribution", "start",
          {{"appToken", config.appToken},
           {"environment",
            config.environment == AttributionEnvironment::Production ? "production" : "sandbox"},
           {"attConsentWaitingInterval", static_cast<int64_t>(config.attConsentWaitingInterval)},
           {"externalDeviceId", config.externalDeviceId},
           {"sendInBackground", static_cast<int64_t>(config.sendInBackground ? 1 : 0)}});
}

void AttributionStandIn::TrackEvent(const std::string& eventToken) {
    if (!started_) {
        Log::Warning("attribution: an event before the start is dropped");
        return;
    }
    // Checked after the start, so an early event gets the start warning even if its token is
    // malformed as well.
    if (!LowerAlnum(eventToken, 6)) {
        Log::Warning("attribution: the event token '" + eventToken +
                     "' is not 6 lowercase letters and digits; dropped");
        return;
    }
    Write("attribution", "trackEvent", {{"eventToken", eventToken}});
}

// Only the start is checked here; the amounts and names are logged as given.
void AttributionStandIn::TrackAdRevenue(const AttributionAdRevenue& r) {
    if (!started_) {
        Log::Warning("attribution: ad revenue before the start is dropped");
        return;
    }
    Write("attribution", "trackAdRevenue",
          {{"source", r.source},
           {"revenue", r.revenue},
           {"currency", r.currency},
           {"network", r.adRevenueNetwork},
           {"unit", r.adRevenueUnit},
           {"placement", r.adRevenuePlacement}});
}

// ------------------------------------------------------------------ social SDK

void SocialSdkStandIn::Init(std::function<void(bool)> onInitComplete,
                            std::function<void(bool)> onGameShown) {
    // A second call while starting or after success is ignored along with its callbacks. After a
    // failed start both flags are false, so Init may be tried again.
    if (initialized_ || initializing_) {
        Log::Debug("social: started already");
        return;
    }
    // Nothing completes inside this call; the flag leaves that to Update, so the caller can finish
    // its own setup first.
    initializing_ = true;
    onInitComplete_ = std::move(onInitComplete);
    onGameShown_ = std::move(onGameShown);
}

void SocialSdkStandIn::Update(float) {
    if (!initializing_) return;
    // Cleared before the callback runs, so a callback told of a failure may call Init again.
    initializing_ = false;
    const bool ok = !ServiceSettings::GetBool("analytics.standIn.socialInitFails", false);
    initialized_ = ok;
    if (ok) Write("social", "init");
    // Moved to a local first, so a new Init from inside the callback can store its own function
    // without replacing the one running.
    if (auto done = std::move(onInitComplete_)) done(ok);
}

void SocialSdkStandIn::ActivateApp() {
    if (!initialized_) {
        Log::Warning("social: activate before the start is dropped");
        return;
    }
    Write("social", "activateApp");
}

// Depends only on the callback given to Init, not on whether the start succeeded; without a
// callback it does nothing.
void SocialSdkStandIn::ReportGameShown(bool shown) {
    if (onGameShown_) onGameShown_(shown);
}

}  // namespace platform
