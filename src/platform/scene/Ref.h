#pragma once
#include <type_traits>

#include "platform/scene/Handle.h"

namespace platform {

// A reference to a scene object or a component that never dangles: once the target is
// destroyed it reads as absent (null). Cheap to copy; keep these across frames, never raw
// pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { if (target) handle_ = target->GetHandle(); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        void* p = HandleTable::Get(handle_);
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(p));
        } else {
            return static_cast<T*>(static_cast<Object*>(p));
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(T* p) const { return Get() == p; }  // (no clash with the T* conversion)
    Handle GetHandleValue() const { return handle_; }
    void Reset() { handle_ = {}; }

private:
    Handle handle_{};
};

}  // namespace platform
