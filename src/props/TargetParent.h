#pragma once
// A shooting range: its direct children that carry a TargetPuppet are the targets. When the
// last one falls, play stops, the money counters come up and, a second later, the mission is
// reported won. A range with no targets never ends.
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

class TargetParent : public platform::Component {
public:
    int enemyCount = 0;  // targets still standing (counted at start-up)

    void Awake() override;
    void DecreaseEnemyCount();

    static constexpr float kCompleteDelay = 1.f;

private:
    platform::Routine Complete();
};
