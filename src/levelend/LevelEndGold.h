#pragma once
// The win panel's payout of the level's gold: shows the amount and, `_delay` seconds of real
// time after the panel opens, pays it into the wallet and flies coins into the money panel.
// LevelEndDiamond is its twin for the level's diamonds.
#include "core/LevelData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Text.h"

class LevelEndGold : public platform::Component {
public:
    // Scene data.
    float _delay = 0.5f;
    platform::Ref<platform::Text> _text;
    platform::Ref<platform::Object> _goldIcon;  // where the icons fly from

    int _count = 0;  // the amount paid

    void OnEnable() override;
    platform::Routine EarnGold();

    // Icons flown for a payout of `amount`: one per 7, at most 20.
    static int IconCount(int amount);

protected:
    virtual int Amount(const LevelInfo& level) const { return level.gold; }
    virtual void Pay();
};

class LevelEndDiamond : public LevelEndGold {
protected:
    int Amount(const LevelInfo& level) const override { return level.diamond; }
    void Pay() override;
};
