#pragma once
// The ad start-up: at start it runs the consent flow, whose end releases the start of the ad
// service. The ad service itself is not part of the game yet: releasing it is logged.
#include "core/Singleton.h"

class AdMediationInit : public Singleton<AdMediationInit> {
public:
    void Start() override;
    // The continuation the consent flow releases, once, on the main thread.
    static void InitAdService();
    // Times the start was released in this run (for the log and the tests).
    static int ReleaseCount() { return s_released; }
    static void ResetForTests() { s_released = 0; }

private:
    static inline int s_released = 0;
};
