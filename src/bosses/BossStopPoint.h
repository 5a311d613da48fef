#pragma once
// The trigger volume at the end of a boss level's route. The player's character entering it
// stops there, turns to the volume's orientation and the boss's introduction begins; the
// area may offer cover or hand over the sniper rifle. It fires once.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class BossStopPoint : public platform::Component {
public:
    // Scene data.
    float rotateSpeed = 0.3f;  // seconds of the turn to the stop's orientation
    bool CanCover = false;
    bool sniperArea = false;
    platform::Ref<platform::Object> CoverReferencePose;

    void OnTriggerEnter(platform::Collider* other) override;
};
