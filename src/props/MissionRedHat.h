#pragma once
// The red-hat hunt: the target, marked by a red hat, is somewhere in the street; the player
// takes the sniper rifle and has one clean shot. StartMission() (scene action) puts the hat
// on, starts the clock and, two seconds later, hands over the sniper controls.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class MissionRedHat : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> redHat;
    platform::Ref<platform::Object> sniperUI;

    void StartMission();

    static constexpr float kControlsDelay = 2.f;

private:
    platform::Routine HandOver();
};
