#pragma once
// A person walking in the crowd mission: round and round its route points, turning to each,
// walking there and pausing. Its shoot reaction (ShootableObject, bound in scene data) calls
// Shoot(): the person stops, the head goes, play stops, and a second later the mission is
// won if this was the target, lost otherwise. A person with no route points stands still.
#include <vector>

#include "enemies/EnemyAnimator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class NPCForMission2 : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> patrolPoints;  // its children, in order, are the route
    platform::Ref<EnemyAnimator> enemyAnimator;
    float rotationDuration = 0.5f;
    float speed = 1.5f;
    float waitTimeAtPoint = 1.f;
    bool rightPerson = false;
    std::vector<platform::Ref<platform::MeshRenderer>> head;

    std::vector<platform::Ref<platform::Object>> patrolPositions;
    int currentPatrolIndex = 0;
    bool isPatrolling = false;

    void Start() override;
    void Shoot();

    static constexpr float kEndDelay = 1.f;

private:
    void GoToCurrentPoint();
    platform::Routine WaitAtPoint();
    platform::Routine End();
    void SetWalk(bool walk);
    platform::RoutineHandle wait_;
    bool shot_ = false;
};
