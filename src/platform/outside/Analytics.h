#pragma once
// The analytics services the game reports to, by kind:
//   CloudAnalytics   events with named parameters (text, integer or double)
//   GameAnalytics    design events, with a custom user identifier
//   Attribution      event tokens for milestones, and ad revenue
//   SocialSdk        started at launch; it tells when its own screens hide the game
// Each Instance() is the one installed for tests, else the current world's stand-in
// (AnalyticsStandIns.h), which writes every call as one JSON line to analytics.jsonl in the
// game's data folder (AnalyticsLog.h). Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<std::string, int64_t, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class CloudAnalytics {
public:
    // The service's own name for an ad impression.
    static constexpr const char* kEventAdImpression = "ad_impression";

    virtual ~CloudAnalytics() = default;
    static CloudAnalytics* Instance();
    static void SetInstanceForTests(CloudAnalytics* service);

    // False, with the reason, when the event could not be logged.
    virtual bool LogEvent(std::string_view name, const AnalyticsParameters& parameters,
                          std::string* error) = 0;
};

class GameAnalytics {
public:
    virtual ~GameAnalytics() = default;
    static GameAnalytics* Instance();
    static void SetInstanceForTests(GameAnalytics* service);

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetCustomId(const std::string& userId) = 0;
    virtual void NewDesignEvent(std::string_view eventName) = 0;
};

enum class AttributionEnvironment { Sandbox = 0, Production = 1 };

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    // Seconds to wait for the player's tracking consent before the first report.
    int attConsentWaitingInterval = 0;
    std::string externalDeviceId;
    bool sendInBackground = false;
};

struct AttributionAdRevenue {
    std::string source;  // the attribution service's name for the mediation service
    double revenue = 0.0;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
};

class Attribution {
public:
    virtual ~Attribution() = default;
    static Attribution* Instance();
    static void SetInstanceForTests(Attribution* service);

    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
};

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    static SocialSdk* Instance();
    static void SetInstanceForTests(SocialSdk* service);

    virtual bool IsInitialized() const = 0;
    // Starts the SDK. `onInitComplete(ok)` tells how it went; `onGameShown(shown)` is told
    // false when the SDK's own screen hides the game and true when the game is back. Either
    // may be empty. Both run on the main thread, never inside the call.
    virtual void Init(std::function<void(bool ok)> onInitComplete,
                      std::function<void(bool shown)> onGameShown) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace platform
