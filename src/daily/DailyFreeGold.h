#pragma once
// The free daily gold: 1000 gold with a tap, once every 24 hours.
#include "daily/DailyBonusControl.h"

class DailyFreeGold : public DailyBonusControl {
public:
    platform::Ref<platform::Object> _goldUI;  // where the coins fly from

    void InitValues() override;
    void TakeBonus() override;

    static constexpr int kAmount = 1000;
};
