#include "platform/scene/Routine.h"

#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace platform {

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineWait& w = h.promise().wait;
    w = std::move(request);
    w.startFrame = Time::FrameCount();
    if (w.kind == RoutineWait::Kind::GameTime) w.resumeAt += Time::GameTime();
    if (w.kind == RoutineWait::Kind::RealTime) w.resumeAt += Time::RealTime();
}

detail::WaitAwaiter Wait(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::GameTime;
    w.resumeAt = seconds;
    return {std::move(w)};
}

detail::WaitAwaiter WaitRealtime(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealTime;
    w.resumeAt = seconds;
    return {std::move(w)};
}

detail::WaitAwaiter NextFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frame;
    return {std::move(w)};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.until = std::move(predicate);
    return {std::move(w)};
}

bool Routine::ChildAwaiter::await_ready() {
    World* w = World::Current();
    Component* owner = w ? w->RunningRoutineOwner() : nullptr;
    if (!owner) return true;  // not inside a routine: nothing to wait on
    started = w->StartRoutine(owner, std::move(child));
    return !w->IsRoutineRunning(started);
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineWait& w = parent.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::Child;
    w.child = started;
    w.startFrame = Time::FrameCount();
}

}  // namespace platform
