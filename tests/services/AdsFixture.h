#pragma once
// The rewarded-ad side of the game on a scripted ad service: AdMediationControl (and, when
// asked, AdMediationInit) in a test world, with a service whose every answer the test sets
// and whose callbacks the test raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/outside/AdEvents.h"
#include "platform/outside/Ads.h"
#include "platform/outside/ServiceSettings.h"
#include "services/AdControl.h"
#include "services/AdMediationControl.h"
#include "services/RemoteConfigManager.h"
#include "support/OutsideTest.h"
#include "support/TestWorld.h"

struct ScriptedAds : platform::AdMediationService {
    bool initialized = false;
    bool ready = false;
    int inits = 0, loads = 0, shows = 0;
    bool doNotSell = false;
    std::string sdkKey, shownUnit, shownPlacement;

    void SetInvokeEventsOnMainThread(bool) override {}
    void SetNetworkInvokeEventsOnMainThread(bool) override {}
    void SetDoNotSell(bool v) override { doNotSell = v; }
    void SetSdkKey(const std::string& k) override { sdkKey = k; }
    void InitializeSdk() override { ++inits; }
    bool IsInitialized() const override { return initialized; }
    void LoadRewardedAd(const std::string&) override { ++loads; }
    bool IsRewardedAdReady(const std::string&) const override { return ready; }
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override {
        ++shows;
        ready = false;
        shownUnit = unit;
        shownPlacement = placement;
    }

    // The service's callbacks, as it would raise them.
    static void Started(bool ok) {
        platform::AdEvents::OnSdkInitializedEvent.Raise({ok, ok ? "" : "no answer"});
    }
    static void Loaded() { platform::AdEvents::OnRewardedAdLoadedEvent.Raise("unit", {}); }
    static void Rewarded() {
        platform::AdEvents::OnRewardedAdReceivedRewardEvent.Raise("unit", {"Reward", 1}, {});
    }
    static void Hidden() { platform::AdEvents::OnRewardedAdHiddenEvent.Raise("unit", {}); }
    static void DisplayFailed() {
        platform::AdEvents::OnRewardedAdFailedToDisplayEvent.Raise("unit", {-23, "failed"}, {});
    }
};

// What a requester saw.
struct Requester {
    int successes = 0, failures = 0;
    AdControl::Action Success() {
        return [this] { ++successes; };
    }
    AdControl::Action Failure() {
        return [this] { ++failures; };
    }
};

struct AdsFixture {
    test::FreshServices fresh;
    test::TestWorld w;
    ScriptedAds ads;
    AdMediationControl* control = nullptr;
    RemoteConfigManager* remote = nullptr;
    std::vector<bool> loadNotices;

    explicit AdsFixture(bool initialized = true) {
        platform::AdMediationService::SetInstanceForTests(&ads);
        AdControl::OnLoadRewarded.Listen([this](bool loaded) { loadNotices.push_back(loaded); });
        ads.initialized = initialized;
        remote = w.Make<RemoteConfigManager>("RemoteConfigManager");
        remote->_RWRemainingCount = 5;  // the allowance of a player who has played before
        control = w.Make<AdMediationControl>("AdMediationControl");
        w.Step();  // start
    }
};
