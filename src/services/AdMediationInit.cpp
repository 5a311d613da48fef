/*
 * Holds the ad service back until the consent flow lets it go: Start hands InitAdService to
 * GdprManager::Init, which queues it at most once for each manager. InitAdService then passes the
 * callback, privacy and key settings to the service before it initializes it, and can run again as
 * a retry.
 */
#include "services/AdMediationInit.h"

#include "platform/outside/Ads.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"
#include "services/GdprManager.h"

void AdMediationInit::Awake() {
    if (!AwakeSingleton()) return;  // another one runs the start
    // Reached only by the instance that stays, so a later duplicate cannot drop listeners attached
    // in the meantime.
    AdControl::RemoveAllListeners();
}

void AdMediationInit::Start() {
    if (Instance() != this) return;
    if (GdprManager* gdpr = GdprManager::Instance()) gdpr->Init(&AdMediationInit::InitAdService);
}

void AdMediationInit::InitAdService() {
    ++s_released;
    const bool doNotSell = GdprManager::IsDoNotSell();
    platform::Log::Info(std::string("AdMediationInit: the ad start was released (do-not-sell ") +
                        (doNotSell ? "on" : "off") + ")");
    platform::AdMediationService* ads = platform::AdMediationService::Instance();
    if (!ads) return;
    ads->SetInvokeEventsOnMainThread(true);
    ads->SetNetworkInvokeEventsOnMainThread(true);
    ads->SetDoNotSell(doNotSell);
    ads->SetSdkKey(platform::ServiceSettings::GetString("ads.sdkKey"));
    ads->InitializeSdk();
}

RAILSHOT_COMPONENT(AdMediationInit) {
    t.Base<SingletonBase>();
}
