#pragma once
// The mission win panel's automatic payout: the mission's gold divided by the stars earned
// (at least 1), paid `_delay` seconds of real time after the panel opens, with coins flying
// into the money panel. MissionLevelEndDiamond is its twin for the diamonds.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Text.h"

struct MissionModel;

class MissionLevelEndGold : public platform::Component {
public:
    // Scene data.
    float _delay = 0.5f;
    platform::Ref<platform::Text> _text;
    platform::Ref<platform::Object> _goldIcon;  // where the icons fly from

    int _count = 0;  // the amount paid

    void OnEnable() override;

    // Icons flown for a payout of gold (one per 7, at most 20) and of diamonds (at least 2).
    static int GoldIcons(int amount);
    static int DiamondIcons(int amount);

protected:
    virtual int Amount(const MissionModel& mission) const;
    virtual void Pay();

private:
    platform::Routine Payout();
};

class MissionLevelEndDiamond : public MissionLevelEndGold {
protected:
    int Amount(const MissionModel& mission) const override;
    void Pay() override;
};
