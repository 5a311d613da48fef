#pragma once
// The local stand-ins of the analytics services (Analytics.h), one of each per world. Every
// call they accept becomes one line of the analytics log (AnalyticsLog.h) under its service:
//
//   cloudAnalytics   <event name> with the event's parameters
//   gameAnalytics    initialize; setCustomId {customId}; designEvent {eventId}
//   attribution      start {appToken, environment, ...}; trackEvent {eventToken};
//                    trackAdRevenue {source, revenue, currency, network, unit, placement}
//   social           init; activateApp
//
// Like the real services they refuse what they cannot take: an event without a name, an app
// token that is not 12 lowercase letters and digits, an event token that is not 6, a track
// before the attribution start. The social SDK's start fails when
// "analytics.standIn.socialInitFails" is set.
#include <functional>
#include <string>
#include <vector>

#include "platform/outside/Analytics.h"
#include "platform/scene/World.h"

namespace platform {

class CloudAnalyticsStandIn : public WorldSystem, public CloudAnalytics {
public:
    bool LogEvent(std::string_view name, const AnalyticsParameters& parameters,
                  std::string* error) override;
};

class GameAnalyticsStandIn : public WorldSystem, public GameAnalytics {
public:
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void SetCustomId(const std::string& userId) override;
    void NewDesignEvent(std::string_view eventName) override;

private:
    bool initialized_ = false;
    std::string customId_;
};

class AttributionStandIn : public WorldSystem, public Attribution {
public:
    void Start(const AttributionConfig& config) override;
    bool IsStarted() const override { return started_; }
    void TrackEvent(const std::string& eventToken) override;
    void TrackAdRevenue(const AttributionAdRevenue& revenue) override;

    const AttributionConfig& Config() const { return config_; }

private:
    bool started_ = false;
    AttributionConfig config_;
};

class SocialSdkStandIn : public WorldSystem, public SocialSdk {
public:
    void Update(float dt) override;
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void(bool ok)> onInitComplete,
              std::function<void(bool shown)> onGameShown) override;
    void ActivateApp() override;

    // Tells the game that the SDK's own screen hides it (false) or has gone (true).
    void ReportGameShown(bool shown);

private:
    bool initialized_ = false;
    bool initializing_ = false;
    bool completeNextFrame_ = false;
    std::function<void(bool)> onInitComplete_;
    std::function<void(bool)> onGameShown_;
};

}  // namespace platform
