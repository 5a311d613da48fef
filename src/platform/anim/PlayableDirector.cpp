/*
 * Plays a timeline on scene objects: each Tick advances the clock, applies activation and
 * transform tracks at the new time, then fires the signals in the interval just crossed. Rebind
 * sizes the per-timeline caches, so it has to run before anything indexes them. Applying tracks
 * and firing signals can call back into this component; Halt, Play, SetTime and a natural end
 * therefore bump generation_, and a Tick that sees it change gives up its remaining work.
 */
#include "platform/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/scene/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

RAILSHOT_ENUM(DirectorWrapMode, {{"Hold", 0}, {"Loop", 1}, {"None", 2}});

RAILSHOT_COMPONENT(PlayableDirector) {
    t.Field("timeline", &PlayableDirector::timeline);
    t.Field("playOnAwake", &PlayableDirector::playOnAwake);
    t.Field("wrapMode", &PlayableDirector::wrapMode);
    t.Field("updateMode", &PlayableDirector::updateMode);
    t.Field("onStopped", &PlayableDirector::onStopped);
    t.Op("Play", &PlayableDirector::Play);
    t.Op("Stop", &PlayableDirector::Stop);
    t.Op("Pause", &PlayableDirector::Pause);
    t.Op("Resume", &PlayableDirector::Resume);
    t.Op("Evaluate", &PlayableDirector::Evaluate);
    t.Op("SetTime", &PlayableDirector::SetTime);
    t.Op("SetTimeline", &PlayableDirector::SetTimeline);
    t.Op("SetEnabled",
         static_cast<void (PlayableDirector::*)(bool)>(&PlayableDirector::SetEnabled));
}

namespace {
constexpr double kEpsilon = 1e-9;
constexpr int kMaxLoopPassesPerTick = 1000;
}  // namespace

void PlayableDirector::OnEnable() {
    GetWorld()->GetSystem<AnimatorSystem>()->Add(this);
    if (playOnAwake && timeline) Play();
}

// Disabling rewinds silently: Finish is not called, so post-playback states are not applied and
// the stop notifications are not raised.
void PlayableDirector::OnDisable() {
    Halt();
    if (auto* sys = GetWorld()->FindSystem<AnimatorSystem>()) sys->Remove(this);
}

void PlayableDirector::Halt() {
    state_ = PlayState::Stopped;
    time_ = 0.0;
    fresh_ = true;
    ++generation_;
}

void PlayableDirector::Rebind() {
    // Compares asset identity, so repeated calls with the same timeline keep the resolved targets
    // and the warnings already given.
    if (bound_ == timeline.asset) return;
    bound_ = timeline.asset;
    const size_t n = bound_ ? bound_->targets.size() : 0;
    targets_.assign(n, Ref<Object>());
    warned_.assign(n, false);
    checked_.assign(bound_ ? bound_->signals.size() : 0, false);
    // -1 means no active state has been recorded; Play replaces it with 0 or 1.
    activeAtStart_.assign(bound_ ? bound_->activations.size() : 0, -1);
}

// A relative path is tried below this object first and then in the whole world; a leading '/' goes
// straight to the world.
Object* PlayableDirector::ResolvePath(const std::string& path) const {
    if (path.empty() || path == ".") return GetObject();
    if (path.front() != '/')
        if (Transform* t = transform().Find(path)) return t->GetObject();
    return GetWorld()->Find(path);
}

Object* PlayableDirector::Target(int index) {
    // A reference that no longer yields an object is resolved again by path. Failed lookups are
    // retried on each call, but warn once per target until another timeline is bound.
    if (Object* o = targets_[index].Get()) return o;
    const std::string& path = bound_->targets[index];
    Object* o = ResolvePath(path);
    if (!o) {
        if (!warned_[index]) {
            warned_[index] = true;
            Log::Warning("Timeline '" + bound_->name + "' of '" + GetObject()->Path() +
                         "': no object at '" + path + "'");
        }
        return nullptr;
    }
    targets_[index] = o;
    return o;
}

float PlayableDirector::Duration() const {
    const TimelineAsset* t = bound_ ? bound_.get() : timeline.asset.get();
    return t ? static_cast<float>(t->duration) : 0.f;
}

void PlayableDirector::SetTimeline(const std::string& name) {
    std::string err;
    auto asset = TimelineAsset::Load(name, &err);
    // A failed load leaves the current timeline bound and, if it was playing, still playing.
    if (!asset) {
        Log::Error("PlayableDirector of '" + GetObject()->Path() + "': " + err);
        return;
    }
    Halt();
    timeline.name = name;
    timeline.asset = std::move(asset);
    Rebind();
}

void PlayableDirector::Play() {
    Rebind();
    if (!bound_) {
        Log::Warning("PlayableDirector of '" + GetObject()->Path() + "' has no timeline to play");
        return;
    }
    if (state_ == PlayState::Playing) return;
    if (state_ == PlayState::Paused) {
        Resume();
        return;
    }
    // After a Hold ending the clock rests at the duration, so playing again starts over; an
    // earlier time set through SetTime is kept.
    if (time_ >= bound_->duration) time_ = 0.0;
    for (size_t i = 0; i < bound_->activations.size(); ++i) {
        Object* o = Target(bound_->activations[i].target);
        // Recorded before ApplyTracks changes the objects, otherwise Revert would restore the
        // timeline's own values.
        activeAtStart_[i] = o ? static_cast<char>(o->ActiveSelf()) : -1;
    }
    state_ = PlayState::Playing;
    fresh_ = true;
    ++generation_;
    // Shows the first pose at once but fires no signals; fresh_ leaves those at the start time to
    // the first Tick.
    ApplyTracks(time_);
}

void PlayableDirector::Stop() {
    if (state_ == PlayState::Stopped) return;
    // Halting first lets a listener called by Finish start playback again without it being undone
    // here.
    Halt();
    Finish(true);
}

void PlayableDirector::Finish(bool postPlayback) {
    if (postPlayback && bound_) {
        for (size_t i = 0; i < bound_->activations.size(); ++i) {
            const ActivationTrack& a = bound_->activations[i];
            // LeaveAsIs skips the lookup, so a missing object causes no warning.
            Object* o = a.postPlayback == PostPlayback::LeaveAsIs ? nullptr : Target(a.target);
            if (!o) continue;
            switch (a.postPlayback) {
                case PostPlayback::Active:
                    o->SetActive(true);
                    break;
                case PostPlayback::Inactive:
                    o->SetActive(false);
                    break;
                case PostPlayback::Revert:
                    if (activeAtStart_[i] >= 0) o->SetActive(activeAtStart_[i] != 0);
                    break;
                case PostPlayback::LeaveAsIs:
                    break;
            }
        }
    }
    stopped.Raise();
    onStopped.Invoke();
}

void PlayableDirector::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

// Moves the clock without touching objects or the play state; the pose follows at the next
// Evaluate or playing Tick. A signal exactly at the new time still fires, because fresh_ includes
// the start.
void PlayableDirector::SetTime(float seconds) {
    Rebind();
    const double end = bound_ ? bound_->duration : 0.0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, end);
    fresh_ = true;
    ++generation_;
}

void PlayableDirector::Evaluate() {
    Rebind();
    if (bound_) ApplyTracks(time_);
}

void PlayableDirector::ApplyTracks(double time) {
    const std::shared_ptr<const TimelineAsset> keep = bound_;
    for (const ActivationTrack& a : keep->activations)
        if (Object* o = Target(a.target)) o->SetActive(a.ActiveAt(time, keep->duration));
    for (const TimelineTransformTrack& tr : keep->transforms)
        if (Object* o = Target(tr.target))
            ApplyTrackValue(o->transform(), tr.curve.property,
                            tr.curve.Sample(static_cast<float>(time)));
}

// Covers the interval after `from` up to and including `to`, so a signal on the border of two
// ticks fires once; includeStart adds `from` itself. Returns false when a callee changed the
// generation.
bool PlayableDirector::FireSignals(double from, double to, bool includeStart) {
    // Holds the asset alive while a callee switches to another timeline.
    const std::shared_ptr<const TimelineAsset> keep = bound_;
    const uint64_t gen = generation_;
    for (size_t i = 0; i < keep->signals.size(); ++i) {
        const TimelineSignal& s = keep->signals[i];
        const double at = s.time;
        // Stopping early relies on the signals being ordered by time.
        if (at > to + kEpsilon) break;
        if (at < from - kEpsilon || (!includeStart && at <= from + kEpsilon)) continue;
        Object* o = Target(s.target);
        if (!o) continue;
        if (!checked_[i]) {
            checked_[i] = true;
            const std::string problem = CheckCall(o, s.op, s.component, s.arg);
            if (!problem.empty())
                Log::Warning("Timeline '" + keep->name + "': signal '" + s.op + "' at " +
                             std::to_string(s.time) + " s: " + problem);
        }
        if (Registry::Call(o, s.op, s.arg, s.component) == 0) continue;
        // Stopped, restarted, jumped or switched off by the callee: the rest is not ours.
        if (generation_ != gen) return false;
    }
    return true;
}

void PlayableDirector::Tick(float dt) {
    // A zero step returns before fresh_ is cleared, so signals at the start time stay pending.
    if (state_ != PlayState::Playing || dt <= 0.f) return;
    Rebind();
    if (!bound_) return;
    const std::shared_ptr<const TimelineAsset> keep = bound_;
    const uint64_t gen = generation_;
    const double duration = keep->duration;
    const double from = time_;
    double to = from + dt;
    const bool fresh = fresh_;
    // The flag and, below, the clock are stored before any callback, so a SetTime made by a callee
    // is not overwritten.
    fresh_ = false;
    if (to < duration) {
        time_ = to;
        ApplyTracks(to);
        if (generation_ == gen) FireSignals(from, to, fresh);
        return;
    }
    // A zero duration takes the ending path below, since there is nothing to wrap around.
    if (wrapMode == DirectorWrapMode::Loop && duration > 0.0) {
        // Every pass through the end fires that pass's signals, then the next pass starts at 0.
        double wrapped = std::fmod(to, duration);
        // With duration 2, from 1.5 and dt 5, `to` is 6.5: wrapped is 0.5 and passes is 3. Signals
        // fire over 1.5 to 2, twice over 0 to 2, then over 0 to 0.5.
        int passes = static_cast<int>(std::floor(to / duration));
        time_ = wrapped;
        ApplyTracks(wrapped);
        if (generation_ != gen || !FireSignals(from, duration, fresh)) return;
        // The cap bounds the work of a huge step over a tiny duration; it drops signals only, as
        // the clock is already wrapped.
        for (int p = 1; p < std::min(passes, kMaxLoopPassesPerTick); ++p)
            if (!FireSignals(0.0, duration, true)) return;
        FireSignals(0.0, wrapped, true);
        return;
    }
    time_ = duration;
    ApplyTracks(duration);
    if (generation_ != gen || !FireSignals(from, duration, fresh)) return;
    // State and generation change before Finish, so a listener that calls Play starts a new run
    // instead of returning early as already playing.
    ++generation_;
    state_ = PlayState::Stopped;
    const bool none = wrapMode == DirectorWrapMode::None;
    if (none) time_ = 0.0;
    fresh_ = true;
    // Hold keeps the last pose and time and skips the post-playback states; None rewinds and
    // applies them. Both notify listeners.
    Finish(none);
}

}  // namespace platform
