#pragma once
// The main-thread dispatcher: an action queued with AddAction() from any thread runs on the
// main thread, in the frame update of the one dispatcher object ("ThreadDispatcher", kept
// across scene loads). Every outside service hands its completions to the game this way, so
// game state is only ever touched on the main thread.
//
//   worker thread:  platform::ThreadDispatcher::AddAction([ref] { if (auto* c = ref.Get()) ...; });
//   main thread:    platform::ThreadDispatcher::Ensure();  // before work whose answer comes later
//
// Actions run in the order they were queued; one queued while the queue is being run waits
// for the next frame. The queue outlives scene loads; it is dropped with the dispatcher
// object (a world that ends takes its unfinished answers with it).
#include <functional>

#include "platform/scene/Component.h"

namespace platform {

class ThreadDispatcher : public Component {
public:
    static constexpr const char* kObjectName = "ThreadDispatcher";

    // Any thread.
    static void AddAction(std::function<void()> action);
    // Main thread: makes the dispatcher object in the current world if it has none. Returns
    // it (nullptr without a world).
    static ThreadDispatcher* Ensure();
    // The live dispatcher, or nullptr.
    static ThreadDispatcher* Instance();
    // Actions waiting to run (any thread).
    static size_t PendingCount();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Runs what is queued now (the frame update does this).
    void RunPending();
};

}  // namespace platform
