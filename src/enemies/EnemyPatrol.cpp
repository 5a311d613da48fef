/*
 * Walks an enemy round its points as a chain of callbacks. GoToCurrentPoint turns and then moves,
 * Arrived starts WaitAtPoint, and that routine steps the index and calls GoToCurrentPoint again.
 * The steps share isPatrolling and check it before going on, so clearing it breaks the chain.
 */
#include "enemies/EnemyPatrol.h"

#include "enemies/EnemyAnimator.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyStats.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"

using namespace platform;

RAILSHOT_COMPONENT(EnemyPatrol) {
    t.Field("patrolPoints", &EnemyPatrol::patrolPoints);
    t.Op("StartPatrol", &EnemyPatrol::StartPatrol);
    t.Op("StopPatrol", &EnemyPatrol::StopPatrol);
}

void EnemyPatrol::Awake() {
    enemyController = GetComponent<EnemyController>();
    enemyStats = GetComponent<EnemyStats>();
    // Gathered here, before any start-up asks for the patrol.
    patrolPositions.clear();
    if (Object* points = patrolPoints.Get())
        for (Transform* child : points->transform().Children())
            patrolPositions.emplace_back(child->GetObject());
}

void EnemyPatrol::SetWalk(bool walk) {
    EnemyController* c = enemyController.Get();
    EnemyAnimator* a = c ? c->enemyAnimator.Get() : GetComponent<EnemyAnimator>();
    if (!a) return;
    if (walk)
        a->StartWalk();
    else
        a->StopWalk();
}

void EnemyPatrol::StartPatrol() {
    Log::Debug("startPATROL");
    if (patrolPositions.empty() || isPatrolling) return;
    // Set first, because GoToCurrentPoint returns at once while it is false.
    isPatrolling = true;
    GoToCurrentPoint();
    SetWalk(true);
}

void EnemyPatrol::GoToCurrentPoint() {
    if (!isPatrolling) return;
    // The index is a public field and may be out of range; the list is not empty here, as
    // StartPatrol has checked it.
    if (currentPatrolIndex < 0 || currentPatrolIndex >= static_cast<int>(patrolPositions.size()))
        currentPatrolIndex = 0;
    Object* target = patrolPositions[static_cast<size_t>(currentPatrolIndex)].Get();
    // A point removed from the scene is walked to where the enemy stands.
    const vec3 from = transform().Position();
    const vec3 to = target ? target->transform().Position() : from;
    const float turn = enemyStats ? enemyStats->rotationDuration : 0.5f;
    const float speed = enemyStats ? enemyStats->speed : 0.f;
    vec3 direction = to - from;
    // Standing on the point: no turn (the turn still takes its time).
    const quat facing =
        glm::length(direction) < 0.00001f ? transform().Rotation() : math::LookRotation(direction);
    // Target and speed are copied when the turn starts, so a point that moves meanwhile is still
    // walked to at its old place.
    Tweens::Rotate(transform(), facing, turn).OnComplete([this, to, speed] {
        if (!isPatrolling) return;
        // Being speed based, the last argument is units per second: 6 units at speed 2 take 3
        // seconds.
        Tweens::Move(transform(), to, speed)
            .SetSpeedBased()
            .SetEase(Ease::Linear)
            .OnComplete([this] { Arrived(); });
    });
}

void EnemyPatrol::Arrived() {
    if (!isPatrolling) return;
    wait_ = StartRoutine(WaitAtPoint());
}

Routine EnemyPatrol::WaitAtPoint() {
    SetWalk(false);
    co_await Wait(enemyStats ? enemyStats->waitTimeAtPoint : 1.f);
    if (!isPatrolling) co_return;
    SetWalk(true);
    // With three points the index runs 0, 1, 2 and then (2 + 1) % 3 = 0; with one point it stays
    // 0.
    currentPatrolIndex = (currentPatrolIndex + 1) % static_cast<int>(patrolPositions.size());
    GoToCurrentPoint();
}

// Works without a running patrol too: position and rotation tweens on the object are killed
// whichever component began them.
void EnemyPatrol::StopPatrol() {
    Tweens::Kill(GetObject(), false, TweenProperty::Position | TweenProperty::Rotation);
    if (wait_) StopRoutine(wait_);
    wait_ = {};
    SetWalk(false);
    isPatrolling = false;
}
