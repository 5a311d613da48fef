#pragma once
// Starts the ad mediation service once the player's privacy choices are known.
#include "core/Singleton.h"

class AdMediationInit : public Singleton<AdMediationInit> {
public:
    void Awake() override;
    // Runs the consent flow; the service starts when the flow releases it.
    void Start() override;

    // Configures and starts the service: callbacks on the main thread, the do-not-sell
    // choice, the SDK key (the setting "ads.sdkKey").
    static void InitAdService();
};
