#pragma once
// Timed routines as C++20 coroutines:
//   Routine Smooth() { ...; co_await Wait(0.2f); ...; co_await NextFrame(); ... }
// A routine belongs to the component that started it (Component::StartRoutine). Starting
// runs it at once up to its first wait; waits resume after the frame's updates, never in
// the frame they began. Member coroutines may use `this`: the frame never outlives its owner.
// Avoid coroutine lambdas with captures (the captures die with the lambda object).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/scene/Time.h"

namespace platform {

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// What a routine waits for: plain values, copied as they are. A predicate stays in the
// routine's own frame (in the awaiter of its co_await) and is reached through `state`.
struct RoutineWait {
    enum class Kind : uint8_t { None, GameTime, RealTime, Frame, Until, Child };
    Kind kind = Kind::None;
    int64_t startFrame = 0;
    double resumeAt = 0.0;                 // GameTime, RealTime
    RoutineHandle child;                   // Child
    bool (*until)(void* state) = nullptr;  // Until
    void* state = nullptr;
};
static_assert(std::is_trivially_copyable_v<RoutineWait>);

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() {
        // Nulled as it goes: a compiler that runs this twice on a temporary (see WaitUntil)
        // must not destroy the frame twice.
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // co_await another routine: it runs as a routine of the same owner and the caller
    // resumes once it has finished.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle h_{};
};

struct Routine::ChildAwaiter {
    Routine child;
    RoutineHandle started;
    bool await_ready();
    void await_suspend(Handle parent);
    void await_resume() noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this), {}};
}

namespace detail {
// A wait on a clock or for the next frame. Only the fields of its kind are written: the
// check reads no others.
struct WaitAwaiter {
    RoutineWait::Kind kind;
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineWait& w = h.promise().wait;
        w.kind = kind;
        w.startFrame = Time::FrameCount();
        if (kind == RoutineWait::Kind::GameTime) w.resumeAt = Time::GameTime() + seconds;
        if (kind == RoutineWait::Kind::RealTime) w.resumeAt = Time::RealTime() + seconds;
    }
    void await_resume() const noexcept {}
};

// Holds the predicate while the routine waits (the awaiter lives in the routine's frame
// until the co_await is over).
template <class F>
struct UntilAwaiter {
    F predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        RoutineWait& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Until;
        w.startFrame = Time::FrameCount();
        w.until = [](void* p) { return static_cast<bool>((*static_cast<F*>(p))()); };
        w.state = &predicate;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time (stands still at time scale 0).
inline detail::WaitAwaiter Wait(float seconds) {
    return {RoutineWait::Kind::GameTime, seconds};
}
// Waits `seconds` of unscaled time.
inline detail::WaitAwaiter WaitRealtime(float seconds) {
    return {RoutineWait::Kind::RealTime, seconds};
}
// Waits until the next frame's routine pass.
inline detail::WaitAwaiter NextFrame() {
    return {RoutineWait::Kind::Frame};
}
// Waits until the predicate holds, checked once per frame from the next frame on. Any
// callable returning bool (kept, by value, for as long as the routine waits).
//
// The predicate must be trivially destructible: capture `this`, pointers, plain values, or
// the routine's own locals by reference (they live as long as the wait). GCC 12 destroys an
// object built inside a co_await expression twice when the awaiter keeps it, so a predicate
// holding a shared_ptr, a string or a container would be freed twice.
template <class F>
detail::UntilAwaiter<std::decay_t<F>> WaitUntil(F&& predicate) {
    static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                  "WaitUntil: capture by reference or pointer (see the note above)");
    return {std::forward<F>(predicate)};
}

}  // namespace platform
