#pragma once
// A stop area on the route: it halts the walk, turns the character to the area's pose, opens
// combat and wakes the area's enemy group; once the group is dead the walk goes on, and the
// finish area wins the level. Designer variants end the level at once, or only run a scene
// action; a sniper area hands over the sniper rifle.
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Ref.h"

class EnemyParent;

class StopBox : public platform::Component {
public:
    // Scene data.
    bool FinishPoint = false;
    bool CanCover = false;
    bool haveTimeline = false;  // clearance plays a scene timeline instead of the exit
    bool sniperArea = false;
    float rotateSpeed = 0.3f;      // seconds of the turn to the pose
    float exitRotateSpeed = 0.4f;  // seconds of the turn back to the route
    platform::Ref<platform::Object> CoverReferencePose;
    platform::Ref<::EnemyParent> EnemyParent;
    platform::TemplateRef enemyParentTemplate;
    bool developerVariableFinish = false;  // entering wins the level
    bool developerVariableEvent = false;   // entering runs areaEvent
    platform::ActionList areaEvent;

    bool enemyAreaCleared = false;
    bool playerHasReached = false;

    void OnEnable() override;
    void OnTriggerEnter(platform::Collider* other) override;

    // Called by the group when it is cleared (and by scene actions for areas without one).
    void EnemyAreaClear();

private:
    void StopSequence();
    void DisableVolume();
    static bool IsCharacter(const platform::Collider* other);
};
