/*
 * Moves its object along a spline by distance: Update adds speed times frame time to
 * distanceTravelled, and Fraction turns that into the place on the path to read position and
 * facing from. Follow keeps the change subscription on the path held in followed_; Start, SetRoute
 * and OnDestroy move or drop it. When the path reports a change, RouteChanged recomputes the
 * distance from where the object stands.
 */
#include "player/RouteFollower.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "player/PlayerController.h"

using namespace platform;

RAILSHOT_ENUM(EndOfPathInstruction, {{"Loop", 0}, {"Reverse", 1}, {"Stop", 2}});

RAILSHOT_COMPONENT(RouteFollower) {
    t.Field("route", &RouteFollower::route);
    t.Field("endOfPathInstruction", &RouteFollower::endOfPathInstruction);
    t.Field("speed", &RouteFollower::speed);
    t.Field("distanceTravelled", &RouteFollower::distanceTravelled);
    t.Op("ChangeRotation", &RouteFollower::ChangeRotation);
    t.Op("SetSpeed", &RouteFollower::SetSpeed);
}

void RouteFollower::Start() {
    if (!route) route = GetWorld()->FindObjectOfType<SplinePath>();
    if (!controller) controller = GetComponent<PlayerController>();
    Follow(route.Get());
}

void RouteFollower::OnDestroy() {
    Follow(nullptr);
}

void RouteFollower::Follow(SplinePath* path) {
    if (followed_.Get() == path) return;
    // SetRoute has already overwritten route by now, so the old path can only be reached through
    // followed_.
    if (SplinePath* old = followed_.Get()) old->OnPathChanged.Unsubscribe(this);
    followed_ = path;
    if (path)
        path->OnPathChanged.Subscribe(this, std::function<void()>([this] { RouteChanged(); }));
}

void RouteFollower::RouteChanged() {
    if (SplinePath* path = route.Get())
        distanceTravelled = path->GetClosestDistanceAlongPath(transform().Position());
}

void RouteFollower::SetRoute(SplinePath* path) {
    route = path;
    distanceTravelled = 0.f;
    Follow(path);
}

float RouteFollower::Fraction() {
    SplinePath* path = route.Get();
    if (!path) return 0.f;
    const float length = path->Length();
    // Not clamped: 30 units on a 120-unit route give 0.25, 150 give 1.25, and endOfPathInstruction
    // settles what lies past the end.
    return length > 0.f ? distanceTravelled / length : 0.f;
}

void RouteFollower::Update() {
    SplinePath* path = route.Get();
    if (!path) return;
    PlayerController* pc = controller.Get();
    const float dt = Time::DeltaTime();
    // A dead character stands still, even though the follower stays enabled.
    if (!pc || !pc->isDeath) {
        distanceTravelled += speed * dt;
        transform().SetPosition(path->GetPointAtTime(Fraction(), endOfPathInstruction));
    }
    if (pc && pc->isMoving && !stopPathRot) {
        const quat goal = path->GetRotation(Fraction(), endOfPathInstruction);
        // Turns by a share of the remaining angle: 4 % in a 0.02 s frame. The clamp keeps frames
        // over 0.5 s from overshooting.
        transform().SetRotation(glm::slerp(transform().Rotation(), goal, math::Clamp01(2.f * dt)));
    }
}

void RouteFollower::ChangeRotation(float time) {
    StartRoutine(HoldRotation(time));
}

Routine RouteFollower::HoldRotation(float time) {
    stopPathRot = true;
    co_await Wait(time);
    stopPathRot = false;
}
