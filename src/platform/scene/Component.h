#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/scene/Handle.h"
#include "platform/scene/Object.h"
#include "platform/scene/Pool.h"
#include "platform/scene/Routine.h"

namespace platform {

class Collider;
class Collider2D;
struct Collision;
struct TypeInfo;

namespace detail {
// The type id of component class T, given when T is registered (0 while it is not).
template <class T>
struct ComponentTypeId {
    static inline uint32_t value = 0;
};
}  // namespace detail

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
    RAILSHOT_POOLED_ALLOCATION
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
    // Whether this component's registered type is the type with that id or built on it
    // (false when its own type is not registered).
    bool IsBuiltOn(uint32_t typeId) const {
        return typeId / 64 < lineageWords_ && ((lineage_[typeId / 64] >> (typeId % 64)) & 1u);
    }
    bool HasRegisteredType() const { return lineage_ != nullptr; }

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
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }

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
    const uint64_t* lineage_ = nullptr;  // its type's ids (own and bases) as bits
    uint32_t lineageWords_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableHooked_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    uint8_t hookMask_ = kHookUpdate | kHookLate | kHookFixed;
    int32_t slot_[3] = {-1, -1, -1};  // index in the world's update, late and fixed lists
    // Entries in the world's routine list (running, waiting, or ended and not yet cleared):
    // a component with none has nothing to stop when it goes.
    uint32_t routineEntries_ = 0;
};

// The component as a T, or nullptr when it is not one (nor built on one). Registered types
// answer from the type ids given at registration; only a type that is not registered (or
// a class that is not a component) falls back to the language's dynamic_cast.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_const_t<T>, Component>) {
        return c;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        if (!c) return nullptr;
        const uint32_t id = detail::ComponentTypeId<std::remove_const_t<T>>::value;
        if (id != 0 && c->HasRegisteredType())
            return c->IsBuiltOn(id) ? static_cast<T*>(c) : nullptr;
        return dynamic_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

// Destroys an object (with its children) or a component at the end of the frame, or after
// `delay` seconds of game time.
void Destroy(Object* object, float delay = 0.f);
void Destroy(Component* component, float delay = 0.f);

}  // namespace platform
