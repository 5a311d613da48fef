/*
 * Passes callbacks from other threads through one mutex-guarded queue and runs them in batches
 * from the frame update of a single registered instance. The queue belongs to the process and not
 * to that object, so actions added before an instance exists wait for one. Awake claims the
 * instance slot; Update and OnDestroy act only for its holder.
 */
#include "platform/outside/ThreadDispatcher.h"

#include <deque>
#include <mutex>

#include "platform/scene/Ref.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_queue;
Ref<ThreadDispatcher> g_instance;  // main thread only
}  // namespace

void ThreadDispatcher::AddAction(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(action));
}

size_t ThreadDispatcher::PendingCount() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

ThreadDispatcher* ThreadDispatcher::Instance() {
    return g_instance.Get();
}

ThreadDispatcher* ThreadDispatcher::Ensure() {
    if (ThreadDispatcher* d = g_instance.Get()) return d;
    World* world = World::Current();
    if (!world) return nullptr;
    Object* o = world->CreateObject(kObjectName);
    return o->AddComponent<ThreadDispatcher>();
}

void ThreadDispatcher::Awake() {
    // One dispatcher: a second one (a scene that carries its own) stands aside.
    if (g_instance && g_instance.Get() != this) {
        SetEnabled(false);
        return;
    }
    g_instance = this;
    transform().SetParent(nullptr);
    if (World* w = GetWorld()) w->KeepAcrossScenes(GetObject());
}

void ThreadDispatcher::Update() {
    if (g_instance.Get() == this) RunPending();
}

void ThreadDispatcher::RunPending() {
    std::deque<std::function<void()>> now;
    {
        std::lock_guard lock(g_mutex);
        now.swap(g_queue);
    }
    // The lock is released by now, so an action may call AddAction itself without deadlocking on
    // the mutex.
    for (auto& action : now) action();
}

void ThreadDispatcher::OnDestroy() {
    if (g_instance.Get() != this) return;
    g_instance = nullptr;
    // Declared outside the locked block so that the dropped callbacks, and whatever they captured,
    // are destroyed after the mutex is released.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(g_mutex);
        dropped.swap(g_queue);
    }
}

RAILSHOT_COMPONENT(ThreadDispatcher) {}

}  // namespace platform
