#include "services/AdMediationInit.h"

#include "platform/outside/Ads.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

namespace {
// Not yet: the consent flow, GdprManager::Instance()->Init(&InitAdService), and its choice
// GdprManager::IsDoNotSell() arrive with the consent manager; until then the service starts
// at once and nothing is withheld.
bool DoNotSell() {
    return false;
}
}  // namespace

void AdMediationInit::Awake() {
    if (!AwakeSingleton()) return;  // another one runs the start
    AdControl::RemoveAllListeners();
}

void AdMediationInit::Start() {
    InitAdService();
}

void AdMediationInit::InitAdService() {
    platform::AdMediationService* ads = platform::AdMediationService::Instance();
    if (!ads) return;
    ads->SetInvokeEventsOnMainThread(true);
    ads->SetNetworkInvokeEventsOnMainThread(true);
    ads->SetDoNotSell(DoNotSell());
    ads->SetSdkKey(platform::ServiceSettings::GetString("ads.sdkKey"));
    ads->InitializeSdk();
}

RAILSHOT_COMPONENT(AdMediationInit) {
    t.Base<SingletonBase>();
}
