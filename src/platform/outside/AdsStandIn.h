#pragma once
// The local stand-in of the ad mediation service. It lives beside the scene (one per world)
// and runs on the engine's unscaled clock, so the game's pause does not stop it and headless
// runs stay repeatable.
//
// - Start: succeeds after "ads.standIn.initDelaySeconds" when the SDK key is 86 letters and
//   digits; the first "ads.standIn.initFailures" starts fail (-1: every one), to exercise
//   the game's retry.
// - Load: after "ads.standIn.loadDelaySeconds" an ad is filled with the chance
//   "ads.standIn.fillRate" (its own seeded generator, "ads.standIn.seed": the game's rolls
//   are untouched), else the load fails with "No Fill".
// - Show: the house ad of template "outside/RewardedAd" covers the screen (AdsHouseAdView):
//   displayed and revenue paid at once, reward received when the countdown of
//   "ads.standIn.adSeconds" is over, hidden when it is closed. "ads.standIn.displayFails"
//   makes every show fail instead.
// Callbacks are raised from the stand-in's frame update, never inside the call that caused
// them.
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/outside/AdEvents.h"
#include "platform/outside/Ads.h"
#include "platform/scene/Ref.h"
#include "platform/scene/World.h"

namespace platform {

class AdsStandIn : public WorldSystem, public AdMediationService {
public:
    static constexpr const char* kAdTemplate = "outside/RewardedAd";
    static constexpr size_t kSdkKeyLength = 86;

    AdsStandIn();
    ~AdsStandIn() override;

    // The current world's stand-in (made on first use); nullptr without a world.
    static AdsStandIn* Of(World* world = World::Current());

    int Order() const override { return 150; }
    void Update(float dt) override;

    void SetInvokeEventsOnMainThread(bool mainThread) override;
    void SetNetworkInvokeEventsOnMainThread(bool mainThread) override;
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;

    // What the stand-in was told (tests).
    bool DoNotSell() const { return doNotSell_; }
    int InitAttempts() const { return initAttempts_; }
    // The house ad on screen, or nullptr.
    Object* ShownAd() const { return shown_.Get(); }

    // The view's reports (AdsHouseAdView).
    void OnAdRewarded(const std::string& adUnitId);
    void OnAdClicked(const std::string& adUnitId);
    void OnAdClosed(const std::string& adUnitId);

private:
    enum class AdState { None, Loading, Ready, Showing };
    struct Unit {
        AdState state = AdState::None;
        AdInfo info;
    };
    // Runs `raise` in the first frame update at or after unscaled time `at`.
    void Post(double at, std::function<void()> raise);
    bool SdkKeyValid() const;
    double Roll();

    bool initialized_ = false;
    bool initializing_ = false;
    int initAttempts_ = 0;
    bool doNotSell_ = false;
    bool mainThread_ = false;
    std::string sdkKey_;
    std::map<std::string, Unit, std::less<>> units_;
    Ref<Object> shown_;
    struct Pending {
        double at;
        uint64_t order;
        std::function<void()> raise;
    };
    std::vector<Pending> pending_;
    uint64_t posted_ = 0;
    std::mt19937 random_;
};

}  // namespace platform
