/*
 * Walks a person round its route as a chain of callbacks: GoToCurrentPoint() turns, then moves,
 * then starts WaitAtPoint(), which advances the index and calls GoToCurrentPoint() again. The
 * links of the chain check isPatrolling, so clearing that flag ends the walk wherever it stands.
 * Shoot() clears it, stops the running tweens and pause, and leaves the verdict to the End()
 * routine.
 */
#include "props/NPCForMission2.h"

#include "core/GameManager.h"
#include "missions/MissionWinCanvasControl.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"

using namespace platform;

RAILSHOT_COMPONENT(NPCForMission2) {
    t.Field("patrolPoints", &NPCForMission2::patrolPoints)
        .Field("enemyAnimator", &NPCForMission2::enemyAnimator)
        .Field("rotationDuration", &NPCForMission2::rotationDuration)
        .Field("speed", &NPCForMission2::speed)
        .Field("waitTimeAtPoint", &NPCForMission2::waitTimeAtPoint)
        .Field("rightPerson", &NPCForMission2::rightPerson)
        .Field("head", &NPCForMission2::head);
    t.Op("Shoot", &NPCForMission2::Shoot);
}

void NPCForMission2::SetWalk(bool walk) {
    if (EnemyAnimator* a = enemyAnimator.Get()) {
        if (walk)
            a->StartWalk();
        else
            a->StopWalk();
    }
}

void NPCForMission2::Start() {
    patrolPositions.clear();
    if (Object* points = patrolPoints.Get())
        for (Transform* child : points->transform().Children())
            patrolPositions.emplace_back(child->GetObject());
    // With no points isPatrolling stays false, which also keeps the modulo in WaitAtPoint() from
    // dividing by zero.
    if (patrolPositions.empty()) return;
    isPatrolling = true;
    SetWalk(true);
    GoToCurrentPoint();
}

void NPCForMission2::GoToCurrentPoint() {
    if (!isPatrolling) return;
    if (currentPatrolIndex < 0 || currentPatrolIndex >= static_cast<int>(patrolPositions.size()))
        currentPatrolIndex = 0;
    Object* target = patrolPositions[static_cast<size_t>(currentPatrolIndex)].Get();
    const vec3 from = transform().Position();
    // A point that no longer exists counts as the present position: the direction is zero, the
    // rotation is kept, and the person pauses before trying the next one.
    const vec3 to = target ? target->transform().Position() : from;
    const vec3 direction = to - from;
    const quat facing = glm::length(direction) < 0.00001f
                            ? transform().Rotation()
                            : math::LookRotation(vec3(direction.x, 0.f, direction.z));
    Tweens::Rotate(transform(), facing, rotationDuration).OnComplete([this, to] {
        if (!isPatrolling) return;
        // The speed is a rate, not a duration: at 1.5 a leg of 3 units takes 2 seconds.
        Tweens::Move(transform(), to, speed)
            .SetSpeedBased()
            .SetEase(Ease::Linear)
            .OnComplete([this] {
                // The handle is kept so that Shoot() can stop a pause in progress.
                if (isPatrolling) wait_ = StartRoutine(WaitAtPoint());
            });
    });
}

Routine NPCForMission2::WaitAtPoint() {
    SetWalk(false);
    co_await Wait(waitTimeAtPoint);
    if (!isPatrolling) co_return;
    SetWalk(true);
    // Wraps after the last point: with 3 points, index 2 gives (2 + 1) % 3 = 0.
    currentPatrolIndex = (currentPatrolIndex + 1) % static_cast<int>(patrolPositions.size());
    GoToCurrentPoint();
}

void NPCForMission2::Shoot() {
    // Play has stopped at the first shot: a second one changes nothing.
    if (shot_) return;
    shot_ = true;
    // Cleared before the tweens are killed, so a completion callback still arriving does nothing.
    isPatrolling = false;
    Tweens::Kill(GetObject(), false, TweenProperty::Position | TweenProperty::Rotation);
    if (wait_) StopRoutine(wait_);
    wait_ = {};
    SetWalk(false);
    for (const auto& mesh : head)
        if (MeshRenderer* m = mesh.Get()) m->SetEnabled(false);
    if (GameManager* game = GameManager::instance.Get()) game->isGamePlayable = false;
    // Started after StopRoutine() and not stored in wait_, so the ending is not cancelled with the
    // patrol pause.
    StartRoutine(End());
}

Routine NPCForMission2::End() {
    co_await Wait(kEndDelay);
    MissionWinCanvasControl* screen = MissionWinCanvasControl::Instance();
    if (!screen) co_return;
    if (rightPerson)
        screen->CompletedLevel();
    else
        screen->FailLevel();
}
