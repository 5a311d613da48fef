#pragma once
// The daily ad diamonds: 25 diamonds for a watched rewarded ad, once every 24 hours. The
// button unlocks only when the wait is over and an ad is ready.
#include "daily/DailyBonusControl.h"

class DailyRWDiamond : public DailyBonusControl {
public:
    platform::Ref<platform::Object> _diamondUI;  // where the diamonds fly from

    void Awake() override;
    void InitValues() override;
    void OnDisable() override;
    void TakeBonus() override;
    void WatchAd() override;

    static constexpr int kAmount = 25;

protected:
    bool ButtonUnlocked() const override;
};
