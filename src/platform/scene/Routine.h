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
#include <functional>

namespace platform {

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct RoutineWait {
    enum class Kind : uint8_t { None, GameTime, RealTime, Frame, Until, Child };
    Kind kind = Kind::None;
    double resumeAt = 0.0;
    int64_t startFrame = 0;
    std::function<bool()> until;
    RoutineHandle child;
};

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
        if (h_) h_.destroy();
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
struct WaitAwaiter {
    RoutineWait request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time (stands still at time scale 0).
detail::WaitAwaiter Wait(float seconds);
// Waits `seconds` of unscaled time.
detail::WaitAwaiter WaitRealtime(float seconds);
// Waits until the next frame's routine pass.
detail::WaitAwaiter NextFrame();
// Waits until the predicate holds, checked once per frame from the next frame on.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

}  // namespace platform
