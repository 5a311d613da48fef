#pragma once
// The game's sender of cloud analytics events. Events go out only while the gate is open:
// fresh remote settings have been applied in this launch and the device reaches the
// internet. While it is closed they are dropped, not kept for later.
#include <string>

#include "platform/outside/AdEvents.h"
#include "platform/outside/Analytics.h"

class CloudServicesManager {
public:
    // Appended to every event name.
    static constexpr const char* adCodeStatic = "_001";

    // True when events must not be sent.
    static bool ControlWarning();
    // One event, `eventName` + "_001", with one text parameter named `eventName`.
    static void SendEvent(const std::string& eventName, const std::string& value);
    // A paid impression: the service's own impression event, "ad_impression_<placement>_001"
    // and "ad_impression_<placement>_<lastLevel>__001", each with `parameters`.
    static void SendImpressionEvent(const platform::AdInfo& adInfo,
                                    const platform::AnalyticsParameters& parameters, int lastLevel);

private:
    static bool Log(const std::string& name, const platform::AnalyticsParameters& parameters);
};
