#pragma once
// The event of a UI widget (a button's click, a toggle's or slider's new value, the
// carousel's centred item): the action list authored in scene data plus the notification
// that code listens to. Invoking runs the scene's actions first (each with its own authored
// argument), then the code listeners with the event's values.
//
//   "onClick": [{"target": "Menu/Shop", "call": "SetActive", "arg": true}]     (scene data)
//   button->onClick.Subscribe(this, &GunShop::Open);                          (code)
#include <cstdint>
#include <functional>

#include "platform/scene/Event.h"
#include "platform/scene/FieldCodec.h"

namespace platform {

template <class... Args>
class UiEvent {
public:
    ActionList actions;
    Notification<Args...> listeners;

    template <class T>
    void Subscribe(T* target, void (T::*fn)(Args...)) {
        listeners.Subscribe(target, fn);
    }
    template <class T>
    void Subscribe(T* target, std::function<void(Args...)> fn, uint64_t key = 0) {
        listeners.Subscribe(target, std::move(fn), key);
    }
    template <class T>
    void Unsubscribe(T* target, void (T::*fn)(Args...)) {
        listeners.Unsubscribe(target, fn);
    }
    template <class T>
    void Unsubscribe(T* target, uint64_t key = 0) {
        listeners.Unsubscribe(target, key);
    }
    void Listen(std::function<void(Args...)> fn, uint64_t key = 0) {
        listeners.Listen(std::move(fn), key);
    }
    void Unlisten(uint64_t key = 0) { listeners.Unlisten(key); }
    // Drops every code listener; the scene's actions stay.
    void RemoveAllListeners() { listeners.Clear(); }
    size_t ListenerCount() const { return listeners.Count(); }

    void Invoke(Args... args) {
        actions.Invoke();
        listeners.Raise(args...);
    }
};

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    static bool Read(const nlohmann::json& j, UiEvent<Args...>& out, ReadContext& ctx) {
        return FieldCodec<ActionList>::Read(j, out.actions, ctx);
    }
    static const char* Expected() { return FieldCodec<ActionList>::Expected(); }
};

}  // namespace platform
