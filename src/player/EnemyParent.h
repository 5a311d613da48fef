#pragma once
// The parent object of one stop area's enemies: it counts them down as they die, wakes them all
// when the player reaches the area, and clears the area when the last one falls.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Ref.h"

class EnemyDetecting;
class StopBox;

class EnemyParent : public platform::Component {
public:
    // Scene data.
    platform::Ref<StopBox> stopBox;
    platform::ActionList clearAreaEvent;

    int enemyCount = 0;
    // Every detection component (EnemyDetecting) among the group's descendants.
    std::vector<platform::Ref<EnemyDetecting>> enemyDetectingList;

    void Start() override;

    // Direct children that carry an EnemyController.
    int GetEnemyControllerCount() const;
    void DetectPlayer();
    void DecreaseEnemyCount();
};
