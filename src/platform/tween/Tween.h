#pragma once
// Handles of running tweens. A handle is a checked reference: once its tween has completed,
// been killed or ended with its target, every call on it does nothing and IsActive() is false.
//
//   Tween t = Tweens::Move(enemy->transform(), goal, 4.f).SetEase(Ease::Linear)
//                 .SetSpeedBased().OnComplete([this] { Arrived(); });
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::To(...)).Append(Tweens::To(...)).SetLoops(6);
//
// Settings (ease, delay, loops, speed, time, target) are read when the tween starts, which is
// on its first frame after the one it was made in, after its delay. Configure a tween fully
// before it goes into a sequence.
#include <cstdint>
#include <functional>

#include "platform/scene/Handle.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

namespace platform {

class Object;
class Component;
class Transform;

enum class LoopType : uint8_t {
    Restart = 0,  // every loop starts again from the start value
    Yoyo = 1,     // every other loop runs backwards
};

// What a tween animates, for killing by target and kind ("stop the rotation tweens").
enum class TweenProperty : uint8_t {
    None = 0,
    Position = 1,
    Rotation = 2,
    Scale = 4,
    Color = 8,
    Value = 16,
    All = 0xff,
};
constexpr TweenProperty operator|(TweenProperty a, TweenProperty b) {
    return static_cast<TweenProperty>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool Any(TweenProperty a, TweenProperty b) {
    return (static_cast<uint8_t>(a) & static_cast<uint8_t>(b)) != 0;
}

// The object or component a tween belongs to. A tween whose target is destroyed ends
// silently, with no callbacks. Killing by an object also reaches the tweens of its
// components; killing by a component reaches only that component's.
struct TweenTarget {
    Handle target{};
    Handle object{};
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(Object* o);
    TweenTarget(Component* c);
    TweenTarget(Transform& t);
    TweenTarget(Transform* t);
    template <class T>
    TweenTarget(const Ref<T>& r) : TweenTarget(r.Get()) {}
    bool Empty() const { return !target; }
};

class Tween {
public:
    Tween() = default;

    // Still running (or waiting for its delay, or paused).
    bool IsActive() const;
    bool IsPaused() const;
    bool IsPlaying() const { return IsActive() && !IsPaused(); }
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

    Tween SetEase(Ease ease, float overshoot = kDefaultOvershoot) const;
    Tween SetDelay(float seconds) const;
    // Total number of runs; -1 loops forever. Yoyo with 2 goes there and back.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The duration given at creation is read as a speed instead: world units per second for
    // moves and paths, degrees per second for turns, units per second for scales and values.
    Tween SetSpeedBased(bool speedBased = true) const;
    // Runs on unscaled time (keeps going at time scale 0). Game time is the default.
    Tween SetRealtime(bool realtime = true) const;
    // The end value is an offset from the start value.
    Tween SetRelative(bool relative = true) const;
    Tween SetTarget(TweenTarget target) const;
    Tween SetProperty(TweenProperty property) const;

    // Callbacks: when it starts (after its delay), after every update, at the end of every
    // loop, and once when it completes (not when it is killed or its target dies).
    Tween OnStart(std::function<void()> fn) const;
    Tween OnUpdate(std::function<void()> fn) const;
    Tween OnStepComplete(std::function<void()> fn) const;
    Tween OnComplete(std::function<void()> fn) const;

    // Stops it where it is, or first jumps it to its end and runs its completion.
    void Kill(bool complete = false) const;
    // Jumps to the end (of the current loop when it loops forever) and completes.
    void Complete() const;
    void Pause() const;
    void Play() const;

    // One run in seconds, or all runs; -1 forever. A speed-based tween knows it once it has
    // started; a sequence as soon as its items are in.
    float Duration(bool includeLoops = true) const;
    // Seconds played since it started (delay not counted), or within the current run.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    uint64_t Id() const { return serial_; }

protected:
    friend class TweenSystem;
    Tween(uint32_t slot, uint64_t serial) : slot_(slot), serial_(serial) {}
    uint32_t slot_ = 0;
    uint64_t serial_ = 0;
};

// A timeline of tweens and calls. Tweens added to it are played by it (their own handles
// stay valid but cannot be paused or killed on their own). A sequence has no ease by default
// (linear); it takes the target of its first tween unless given one.
class Sequence : public Tween {
public:
    Sequence() = default;
    // After everything added so far.
    Sequence Append(Tween tween) const;
    // At the same time as the last appended or joined item.
    Sequence Join(Tween tween) const;
    // At `time` seconds from the sequence's start.
    Sequence Insert(float time, Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything already added later by `seconds`.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float time, std::function<void()> fn) const;

private:
    friend class TweenSystem;
    Sequence(uint32_t slot, uint64_t serial) : Tween(slot, serial) {}
};

}  // namespace platform
