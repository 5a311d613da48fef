#pragma once
// The walk of an enemy before the player comes: a closed round of patrol points, turning to
// each, walking there in a straight line and pausing. Detection or death ends it for good.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class EnemyController;
class EnemyStats;

class EnemyPatrol : public platform::Component {
public:
    // Container whose direct children, in order, are the points (scene data).
    platform::Ref<platform::Object> patrolPoints;
    // The points gathered from patrolPoints at creation.
    std::vector<platform::Ref<platform::Object>> patrolPositions;
    platform::Ref<EnemyController> enemyController;
    platform::Ref<EnemyStats> enemyStats;
    int currentPatrolIndex = 0;
    bool isPatrolling = false;

    void Awake() override;
    // Does nothing without points or while a patrol runs.
    void StartPatrol();
    // Stops every walk and turn of the enemy and the pause at a point.
    void StopPatrol();

private:
    void GoToCurrentPoint();
    void Arrived();
    platform::Routine WaitAtPoint();
    void SetWalk(bool walk);
    platform::RoutineHandle wait_;
};
