/*
 * Sends cloud analytics events through one shared gate and one shared logging helper. The public
 * senders ask ControlWarning first and return silently when it is true; Log then tries the service
 * and hands a failure to CrashControl, which itself reports through SendEvent.
 */
#include "services/CloudServicesManager.h"

#include "platform/outside/DeviceStatus.h"
#include "platform/scene/Log.h"
#include "services/CrashControl.h"
#include "services/RemoteConfigManager.h"

bool CloudServicesManager::ControlWarning() {
    // Fresh remote values must have been applied in this launch.
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    // A missing config manager counts as closed, the same as values not yet applied.
    if (!remote || !remote->isInitCloud) return true;
    return platform::DeviceStatus::InternetReachability() ==
           platform::NetworkReachability::NotReachable;
}

bool CloudServicesManager::Log(const std::string& name,
                               const platform::AnalyticsParameters& parameters) {
    platform::CloudAnalytics* cloud = platform::CloudAnalytics::Instance();
    std::string error = "no cloud analytics service";
    if (cloud && cloud->LogEvent(name, parameters, &error)) return true;
    // This can lead back into Log through SendEvent; CrashControl's reporting flag ends the loop
    // after one level.
    CrashControl::CrashWarning(error);
    return false;
}

void CloudServicesManager::SendEvent(const std::string& eventName, const std::string& value) {
    if (ControlWarning()) return;
    if (Log(eventName + adCodeStatic, {{eventName, value}})) platform::Log::Debug(eventName);
}

void CloudServicesManager::SendImpressionEvent(const platform::AdInfo& adInfo,
                                               const platform::AnalyticsParameters& parameters,
                                               int lastLevel) {
    if (ControlWarning()) return;
    const std::string placement = "ad_impression_" + adInfo.placement;
    // The three events go out in order and the first failure stops the rest, so one broken send
    // gives one warning instead of three. With placement "Rewarded" and lastLevel 12, the last
    // name is "ad_impression_Rewarded_12__001".
    if (!Log(platform::CloudAnalytics::kEventAdImpression, parameters)) return;
    if (!Log(placement + adCodeStatic, parameters)) return;
    Log(placement + "_" + std::to_string(lastLevel) + "_" + adCodeStatic, parameters);
}
