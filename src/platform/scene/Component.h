#pragma once
#include <functional>
#include <string_view>

#include "platform/scene/Handle.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace platform {

class Collider;
class Collider2D;
struct Collision;
struct TypeInfo;

// Base of every component. Hooks, in the order the engine calls them:
//   Awake       once, the first time the object is active in the hierarchy (enabled or not)
//   OnEnable    every time it becomes enabled and active
//   Start       once, before its first frame update, only once enabled
//   Update      every frame; LateUpdate after every frame's updates; FixedUpdate every
//               physics step
//   OnDisable   when it stops being enabled and active
//   OnDestroy   when it is destroyed (if Awake ran)
// A hook that is not overridden costs nothing per frame: the default drops the component
// from that hook's list the first time it is called. A component enters the frame lists
// once it has started.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Handle GetHandle() const { return handle_; }
    Object* GetObject() const { return object_; }
    Transform& transform() const { return object_->transform(); }
    World* GetWorld() const { return object_->GetWorld(); }
    const TypeInfo* Type() const { return type_; }
    std::string_view TypeName() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy(); }

    // Routines: run at once up to their first wait; resumed after the frame's updates. They
    // end with their owner's destruction or its object's deactivation (not when disabled).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls fn after `seconds` of game time (a routine of this component).
    RoutineHandle Invoke(float seconds, std::function<void()> fn);
    RoutineHandle InvokeRealtime(float seconds, std::function<void()> fn);

    template <class T>
    T* GetComponent() const { return object_->GetComponent<T>(); }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { DropHook(0); }
    virtual void LateUpdate() { DropHook(1); }
    virtual void FixedUpdate() { DropHook(2); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks (3D and 2D triggers, collisions of dynamic bodies).
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}

    static constexpr uint8_t kHookUpdate = 1, kHookLate = 2, kHookFixed = 4;

private:
    friend class Object;
    friend class World;
    // The default hook ran: this component leaves that hook's list for good.
    void DropHook(int hook);
    Handle handle_;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableHooked_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    uint8_t hookMask_ = kHookUpdate | kHookLate | kHookFixed;
    int32_t slot_[3] = {-1, -1, -1};  // index in the world's update, late and fixed lists
};

// Destroys an object (with its children) or a component at the end of the frame, or after
// `delay` seconds of game time.
void Destroy(Object* object, float delay = 0.f);
void Destroy(Component* component, float delay = 0.f);

}  // namespace platform
