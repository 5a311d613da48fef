#pragma once
// Plays a timeline on the scene: activation and transform tracks are applied every frame,
// signals call operations as their times pass, and the end raises `stopped` and runs
// `onStopped`. Evaluated by the AnimatorSystem after the animators.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/Timeline.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/FieldCodec.h"

namespace platform {

// What happens at the end of the timeline:
//   Hold  stop there; every track keeps its end values and the time stays at the end.
//   Loop  start over (signals fire again on every pass); never ends by itself.
//   None  stop and go back to time 0; activation tracks apply their post-playback state.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class PlayState { Stopped = 0, Playing = 1, Paused = 2 };

class PlayableDirector : public Component {
public:
    // Scene fields.
    TimelineRef timeline;
    bool playOnAwake = true;  // plays whenever it becomes enabled
    DirectorWrapMode wrapMode = DirectorWrapMode::Hold;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    ActionList onStopped;  // run after `stopped` when the timeline ends or is stopped

    // Raised when the timeline reaches its end (Hold, None) or Stop() ends a playing one.
    Notification<> stopped;

    // Starts from the current time (from 0 once it is at the end); resumes when paused. The
    // tracks are applied at once.
    void Play();
    // Ends playback: time back to 0, post-playback states, then `stopped` and `onStopped`.
    void Stop();
    void Pause();
    void Resume();
    // Applies every track at the current time now. Signals do not fire on jumps.
    void Evaluate();
    // Jumps to `seconds` (clamped to the duration); applied by Evaluate() or the next frame.
    void SetTime(float seconds);
    float GetTime() const { return static_cast<float>(time_); }
    float Duration() const;
    PlayState State() const { return state_; }
    bool IsPlaying() const { return state_ == PlayState::Playing; }
    // Replaces the timeline (stopping the old one quietly). A name that does not load logs
    // an error and changes nothing.
    void SetTimeline(const std::string& name);

    // The object a timeline path names: below the director's object first, then from the
    // scene root ("" is the director's object, "/A/B" only from the root). nullptr if none.
    Object* ResolvePath(const std::string& path) const;

    // Advances by `dt` seconds of the director's clock (the system does this every frame).
    void Tick(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    int systemSlot_ = -1;

    Object* Target(int index);
    void Rebind();
    void ApplyTracks(double time);
    bool FireSignals(double from, double to, bool includeStart);
    // State is already Stopped: post-playback states (after a stop or the end with None),
    // then `stopped` and `onStopped`.
    void Finish(bool postPlayback);
    void Halt();

    std::shared_ptr<const TimelineAsset> bound_;
    std::vector<Ref<Object>> targets_;
    std::vector<bool> warned_;         // per target: not found (warned once)
    std::vector<bool> checked_;        // per signal: fired once already (and checked)
    std::vector<char> activeAtStart_;  // per activation track, for post-playback "revert"
    double time_ = 0.0;
    PlayState state_ = PlayState::Stopped;
    bool fresh_ = true;        // not advanced since Play or a jump: signals at `time_` fire
    uint64_t generation_ = 0;  // moves on every jump, stop and pause
};

}  // namespace platform
