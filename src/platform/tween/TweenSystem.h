#pragma once
// The world system that runs every tween. Game code goes through Tweens:: and the handles;
// this header is for the tween module itself and for plug-ins of other modules.
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace platform {

class TweenSystem;
struct TweenData;

// What one kind of tween does to its target.
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    // Reads the start values; called once when the tween starts (after its delay).
    virtual void Start(TweenSystem& sys, TweenData& tw) {}
    // The amount one run covers, for speed-based tweens (units, degrees).
    virtual float Distance() const { return 0.f; }
    // Shows the tween at eased progress `e` (0 start, 1 end, beyond for overshooting eases).
    virtual void Apply(TweenSystem& sys, TweenData& tw, float e) = 0;
    // A restarting loop jumps back to its start.
    virtual void Rewind(TweenSystem& sys, TweenData& tw) {}
};

struct TweenData {
    uint64_t serial = 0;
    uint32_t slot = 0;
    TweenTarget target;
    TweenProperty properties = TweenProperty::None;
    std::unique_ptr<TweenPlugin> plugin;
    bool isSequence = false;

    float duration = 0.f;  // one run in seconds (a speed until a speed-based tween starts)
    float delay = 0.f;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    bool speedBased = false;
    bool realtime = false;
    bool relative = false;
    bool paused = false;

    bool started = false;
    bool finished = false;  // reached its end (sequence children: in the current pass)
    bool dead = false;
    bool nested = false;  // played by a sequence
    int64_t createdFrame = 0;
    double delayElapsed = 0.0;
    double loopTime = 0.0;  // seconds into the current run
    int loopIndex = 0;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
};

class TweenSystem : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    static TweenSystem* Get();  // of the current world; nullptr without one

    void Update(float dt) override;
    // Tweens without a target belong to the scene that made them.
    void OnSceneUnloaded() override;

    // Makes a tween that starts playing from the next frame.
    TweenData* Create(std::unique_ptr<TweenPlugin> plugin, TweenTarget target,
                      TweenProperty properties, float duration, Ease ease);
    Tween HandleOf(const TweenData* tw) const;
    Sequence SequenceHandleOf(const TweenData* tw) const;
    // The live tween behind a handle (nested ones included); nullptr once it is over.
    TweenData* Find(const Tween& h) const;

    void Kill(TweenData* tw, bool complete);
    void Complete(TweenData* tw);
    int Kill(const TweenTarget& target, bool complete, TweenProperty properties);
    int KillAll(bool complete);
    int SetPaused(const TweenTarget& target, bool paused);
    bool IsTweening(const TweenTarget& target, TweenProperty properties) const;
    size_t ActiveCount() const;

    // Sequences. False (with a log line) when the item cannot be added.
    static std::unique_ptr<TweenPlugin> MakeSequencePlugin();
    bool Insert(TweenData* seq, float time, TweenData* child, bool join);
    bool InsertCallback(TweenData* seq, float time, std::function<void()> fn);
    bool AppendInterval(TweenData* seq, float seconds);
    bool PrependInterval(TweenData* seq, float seconds);
    float SequenceEnd(const TweenData* seq) const;

    // Moves a tween played by a sequence to `time` seconds from its own start (delay
    // included); used by sequences.
    void GotoNested(TweenData& child, double time);
    bool TargetAlive(const TweenData& tw) const;
    // The full length of a tween inside a sequence: delay and every run.
    static double NestedLength(const TweenData& tw);

    Ease defaultEase = Ease::OutQuad;

private:
    void Advance(TweenData& tw, double dt);
    void Render(TweenData& tw);
    void StartTween(TweenData& tw);
    void Finish(TweenData& tw, bool stepCallback);
    bool Matches(const TweenData& tw, const TweenTarget& target, TweenProperty props) const;
    void Free(TweenData* tw);
    void Compact();
    struct Busy {
        TweenSystem& s;
        explicit Busy(TweenSystem& sys) : s(sys) { ++s.busy_; }
        ~Busy() {
            if (--s.busy_ == 0 && s.dirty_) s.Compact();
        }
    };

    std::vector<std::unique_ptr<TweenData>> slots_;
    std::vector<uint32_t> free_;
    std::vector<TweenData*> active_;  // top-level tweens in creation order
    int busy_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
