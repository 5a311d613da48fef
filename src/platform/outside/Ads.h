#pragma once
// The ad mediation service: it starts with an SDK key, loads rewarded ads for an ad unit,
// tells whether one is ready and shows it. What happens to a load or a shown ad comes back
// through the notifications of AdEvents (AdEvents.h), on the main thread.
//
//   auto* ads = platform::AdMediationService::Instance();
//   ads->SetSdkKey(key); ads->InitializeSdk();          // -> OnSdkInitializedEvent
//   ads->LoadRewardedAd(unit);                          // -> loaded / load failed
//   if (ads->IsRewardedAdReady(unit)) ads->ShowRewardedAd(unit, "Rewarded");
//       // -> displayed, revenue paid, reward received (watched to the end), hidden
//
// The stand-in (AdsStandIn) shows a house ad drawn in the game's own UI; its behaviour is
// set under "ads.standIn" in assets/config/services.json.
#include <string>

namespace platform {

class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    // The service in use: the one installed for tests, else the current world's stand-in;
    // nullptr without a world.
    static AdMediationService* Instance();
    // Tests: installs a service (nullptr: back to the stand-in).
    static void SetInstanceForTests(AdMediationService* service);

    // Switches set before InitializeSdk: deliver the mediation SDK's callbacks, and those of
    // the ad network it carries, on the main thread.
    virtual void SetInvokeEventsOnMainThread(bool mainThread) = 0;
    virtual void SetNetworkInvokeEventsOnMainThread(bool mainThread) = 0;
    // The player's "do not sell my personal information" choice.
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Starts the service; OnSdkInitializedEvent tells how it went.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;
};

}  // namespace platform
