#pragma once
// Starts the ad mediation service once the player's privacy choices are known: at start it
// runs the consent flow, whose end releases InitAdService (once, on the main thread).
#include "core/Singleton.h"

class AdMediationInit : public Singleton<AdMediationInit> {
public:
    void Awake() override;
    void Start() override;

    // Configures and starts the service: callbacks on the main thread, the do-not-sell
    // choice of the consent flow, the SDK key (the setting "ads.sdkKey"). The consent flow's
    // continuation, and the ad control's retry after a failed start.
    static void InitAdService();
    // Times the service was started in this run (for the log and the tests).
    static int ReleaseCount() { return s_released; }
    static void ResetForTests() { s_released = 0; }

private:
    static inline int s_released = 0;
};
