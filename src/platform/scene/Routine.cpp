/*
 * Lets a routine wait for another by starting the child under the same owner and recording its
 * handle in the parent's wait.
 */
#include "platform/scene/Routine.h"

#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace platform {

bool Routine::ChildAwaiter::await_ready() {
    World* w = World::Current();
    Component* owner = w ? w->RunningRoutineOwner() : nullptr;
    if (!owner) return true;  // not inside a routine: nothing to wait on
    started = w->StartRoutine(owner, std::move(child));
    // A child that finishes without waiting is already done here, so the parent continues without
    // suspending.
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
