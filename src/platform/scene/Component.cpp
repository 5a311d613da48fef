/*
 * Implements what components share: a handle held from construction to destruction, the enabled
 * flag, routines and delayed calls. Most of the work is passed on to the World, and without one
 * the routine and destroy calls do nothing.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

Component::Component() { handle_ = HandleTable::Issue(this); }

Component::~Component() { HandleTable::Release(handle_); }

void Component::DropHook(int hook) {
    // Clears one bit: hook 3 masks with 11110111, leaving the other hooks set.
    hookMask_ &= static_cast<uint8_t>(~(1u << hook));
    if (object_ && object_->GetWorld()) object_->GetWorld()->DropFromHookList(this, hook);
}

std::string_view Component::TypeName() const {
    // (Not a ?: of std::string and a literal: that makes a temporary string to point into.)
    if (type_) return type_->name;
    return "Component";
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Inside a world the change goes through the World; before that only the flag is stored.
    if (object_ && object_->GetWorld() && object_->inWorld_)
        object_->GetWorld()->SetComponentEnabled(this, enabled);
    else
        enabled_ = enabled;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World* w = GetWorld();
    // An empty handle tells the caller that nothing was started.
    if (!w) return {};
    return w->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (World* w = GetWorld()) w->StopRoutine(handle);
}

void Component::StopAllRoutines() {
    if (World* w = GetWorld()) w->StopRoutinesOf(this);
}

namespace {
// The function is taken by value because the coroutine runs on after Invoke has returned; a
// reference would dangle by then.
Routine DelayedCall(float seconds, bool realtime, std::function<void()> fn) {
    if (realtime)
        co_await WaitRealtime(seconds);
    else
        co_await Wait(seconds);
    fn();
}
}  // namespace

RoutineHandle Component::Invoke(float seconds, std::function<void()> fn) {
    // Started as a routine of this component, so StopAllRoutines covers pending calls too.
    return StartRoutine(DelayedCall(seconds, false, std::move(fn)));
}

RoutineHandle Component::InvokeRealtime(float seconds, std::function<void()> fn) {
    return StartRoutine(DelayedCall(seconds, true, std::move(fn)));
}

void Destroy(Object* object, float delay) {
    if (object && object->GetWorld()) object->GetWorld()->DestroyObject(object, delay);
}

void Destroy(Component* component, float delay) {
    if (component && component->GetWorld()) component->GetWorld()->DestroyComponent(component, delay);
}

}  // namespace platform
