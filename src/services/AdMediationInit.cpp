#include "services/AdMediationInit.h"

#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "services/GdprManager.h"

void AdMediationInit::Start() {
    if (Instance() != this) return;
    if (GdprManager* gdpr = GdprManager::Instance()) gdpr->Init(&AdMediationInit::InitAdService);
}

void AdMediationInit::InitAdService() {
    ++s_released;
    platform::Log::Info(std::string("AdMediationInit: the ad start was released (do-not-sell ") +
                        (GdprManager::IsDoNotSell() ? "on" : "off") +
                        "); there is no ad service to start yet");
}

RAILSHOT_COMPONENT(AdMediationInit) {
    t.Base<SingletonBase>();
}
