/*
 * Initializes the analytics service, then sets the device identifier as its custom id; without a
 * service instance it does nothing.
 */
#include "services/AnalyticsStart.h"

#include "platform/outside/Analytics.h"
#include "platform/outside/DeviceStatus.h"
#include "platform/scene/Registry.h"

void AnalyticsStart::Start() {
    platform::GameAnalytics* analytics = platform::GameAnalytics::Instance();
    if (!analytics) return;
    analytics->Initialize();
    analytics->SetCustomId(platform::DeviceStatus::UniqueIdentifier());
}

RAILSHOT_COMPONENT(AnalyticsStart) {}
