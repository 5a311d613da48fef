/*
 * Plays a world's tweens out of reusable slots. Update hands frame time to each playing top-level
 * tween; Advance turns it into a place within a run, and Render eases that place and passes it to
 * the plug-in. A sequence is itself such a plug-in and moves its children through GotoNested, so
 * they leave the active list. Ending a tween only marks it dead: callbacks may run in mid-pass, so
 * Compact frees the dead when the last Busy scope closes.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace platform {

namespace {

constexpr double kEpsilon = 1e-6;
// A tween with very short runs crosses at most this many loop ends per frame.
constexpr int kMaxLoopsPerFrame = 1000;
// Serials are never reused, not even by another world, so an old handle never finds a new tween.
uint64_t g_nextSerial = 1;

struct SequenceItem {
    double start = 0.0;
    double length = 0.0;
    TweenData* child = nullptr;  // a tween, or else a call
    std::function<void()> call;
};

// A sequence plays its items by moving a playhead over its timeline. Going forwards it
// visits items in start order, going backwards (yoyo) in reverse, so that of several items
// on one property the one that comes last in the direction of play wins.
class SequencePlugin : public TweenPlugin {
public:
    std::vector<SequenceItem> items;  // sorted by start, in insertion order among equals
    double lastStart = 0.0;           // start of the last appended or joined item
    double end = 0.0;                 // end of the timeline
    double playhead = -1.0;           // -1: before the start (calls at 0 are still due)

    void Add(SequenceItem item) {
        // Finds the first item that starts later, so a new item at 1 among 0, 1 and 2 lands just
        // before the 2.
        auto it = std::upper_bound(items.begin(), items.end(), item.start,
                                   [](double s, const SequenceItem& i) { return s < i.start; });
        end = std::max(end, item.start + item.length);
        items.insert(it, std::move(item));
    }

    void Start(TweenSystem&, TweenData& tw) override {
        tw.duration = static_cast<float>(end);
        playhead = -1.0;
    }
    void Apply(TweenSystem& sys, TweenData& tw, float e) override {
        // Half of a 4 s timeline puts the playhead at 2. The clamp keeps an overshooting ease from
        // leaving the timeline.
        const double to = std::clamp(static_cast<double>(e) * tw.duration, 0.0, end);
        const double from = playhead;
        playhead = to;
        if (to >= from) {
            for (size_t i = 0; i < items.size() && !tw.dead; ++i) {
                SequenceItem& it = items[i];
                if (it.child) {
                    // Any item that touches the stretch just crossed is moved, even one jumped
                    // over whole: from 1 to 3, an item at 1.5 of length 0.5 is set to its end,
                    // 0.5.
                    if (it.start <= to && it.start + it.length >= from)
                        sys.GotoNested(*it.child, std::clamp(to - it.start, 0.0, it.length));
                } else if (it.start > from && it.start <= to && it.call) {
                    // Due when its start lies after the old playhead and not after the new one: a
                    // call at 2 runs on the frame that reaches 2 and not on the next.
                    it.call();
                }
            }
        } else {
            for (size_t i = items.size(); i-- > 0 && !tw.dead;) {
                SequenceItem& it = items[i];
                if (it.child) {
                    if (it.start <= from && it.start + it.length >= to)
                        sys.GotoNested(*it.child, std::clamp(to - it.start, 0.0, it.length));
                } else if (it.start >= to && it.start < from && it.call) {
                    // The bounds are mirrored: going back from 2 to 1 skips a call at 2, which ran
                    // on the way up, and runs one at 1.
                    it.call();
                }
            }
        }
    }
    void Rewind(TweenSystem& sys, TweenData& tw) override {
        // Back to the start, latest items first, without running any calls.
        for (size_t i = items.size(); i-- > 0;)
            if (items[i].child && items[i].child->started) sys.GotoNested(*items[i].child, 0.0);
        playhead = -1.0;
    }
};

// The cast relies on isSequence being set only on tweens whose plug-in came from
// MakeSequencePlugin.
SequencePlugin* SequenceOf(TweenData* tw) {
    return tw && tw->isSequence ? static_cast<SequencePlugin*>(tw->plugin.get()) : nullptr;
}
const SequencePlugin* SequenceOf(const TweenData* tw) {
    return tw && tw->isSequence ? static_cast<const SequencePlugin*>(tw->plugin.get()) : nullptr;
}

}  // namespace

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Get() {
    World* w = World::Current();
    return w ? w->GetSystem<TweenSystem>() : nullptr;
}

// ---------------------------------------------------------------- making and finding

TweenData* TweenSystem::Create(std::unique_ptr<TweenPlugin> plugin, TweenTarget target,
                               TweenProperty properties, float duration, Ease ease) {
    // Takes the slot freed last, or adds one. Each TweenData has its own allocation, so pointers
    // to it hold while slots_ grows.
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<TweenData>());
    }
    TweenData* tw = slots_[slot].get();
    *tw = TweenData{};
    tw->serial = g_nextSerial++;
    tw->slot = slot;
    tw->plugin = std::move(plugin);
    tw->target = target;
    tw->properties = properties;
    // Negative, infinite and NaN durations become 0, a run that ends on its first frame.
    tw->duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
    tw->ease = ease;
    tw->createdFrame = Time::FrameCount();
    active_.push_back(tw);
    return tw;
}

Tween TweenSystem::HandleOf(const TweenData* tw) const {
    return tw ? Tween(tw->slot, tw->serial) : Tween();
}

Sequence TweenSystem::SequenceHandleOf(const TweenData* tw) const {
    return tw ? Sequence(tw->slot, tw->serial) : Sequence();
}

TweenData* TweenSystem::Find(const Tween& h) const {
    // Freed slots carry serial 0, so a handle with 0 must be turned away before the comparison
    // below.
    if (h.serial_ == 0 || h.slot_ >= slots_.size()) return nullptr;
    TweenData* tw = slots_[h.slot_].get();
    if (tw->serial != h.serial_ || tw->dead) return nullptr;
    return tw;
}

bool TweenSystem::TargetAlive(const TweenData& tw) const {
    return tw.target.Empty() || HandleTable::IsAlive(tw.target.target);
}

double TweenSystem::NestedLength(const TweenData& tw) {
    const int runs = tw.loops < 0 ? 1 : std::max(1, tw.loops);
    // A sequence that has not started yet knows its length from its timeline.
    const SequencePlugin* sp = SequenceOf(&tw);
    const double run = sp && !tw.started ? sp->end : static_cast<double>(tw.duration);
    // The delay counts once: 0.5 s of delay and 3 runs of 1 s make 3.5 s.
    return static_cast<double>(tw.delay) + run * runs;
}

// ---------------------------------------------------------------- the frame

void TweenSystem::Update(float) {
    // Holds back Compact until the pass is over, so that the indices and pointers below stay good.
    Busy busy(*this);
    const int64_t frame = Time::FrameCount();
    const double gameDt = Time::DeltaTime(), realDt = Time::UnscaledDeltaTime();
    // Tweens made during this pass (by callbacks) wait for the next frame.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenData* tw = active_[i];
        // A child put into a sequence during this pass is still listed, hence the test of nested.
        if (tw->dead || tw->nested || tw->paused || tw->createdFrame >= frame) continue;
        if (!TargetAlive(*tw)) {
            // Its target is gone: it ends here, silently.
            tw->dead = true;
            dirty_ = true;
            continue;
        }
        const double dt = tw->realtime ? realDt : gameDt;
        if (dt > 0.0) Advance(*tw, dt);
    }
}

void TweenSystem::OnSceneUnloaded() {
    Busy busy(*this);
    for (TweenData* tw : active_) {
        // A sequence takes over a child's target, so one with a targeted child is left alone here.
        if (!tw->dead && !tw->nested && tw->target.Empty()) {
            tw->dead = true;
            dirty_ = true;
        }
    }
}

void TweenSystem::StartTween(TweenData& tw) {
    tw.started = true;
    tw.loopTime = 0.0;
    tw.loopIndex = 0;
    tw.plugin->Start(*this, tw);
    if (tw.speedBased && !tw.nested) {
        const float speed = tw.duration;
        const float distance = tw.plugin->Distance();
        if (speed > 0.f) {
            // Until now duration held the speed: 10 units at 5 per second become 2 s.
            tw.duration = distance / speed;
        } else {
            tw.duration = 0.f;
            if (distance > 0.f)
                Log::Warning("A speed-based tween with speed " + std::to_string(speed) +
                             " jumps to its end at once");
        }
    }
    // This may kill the tween, so callers test dead right after StartTween.
    if (tw.onStart) tw.onStart();
}

void TweenSystem::Advance(TweenData& tw, double dt) {
    if (!tw.started) {
        tw.delayElapsed += dt;
        if (tw.delayElapsed + kEpsilon < tw.delay) return;
        // Time beyond the delay goes into the first run: a delay of 1 with 1.2 elapsed leaves 0.2.
        dt = std::max(0.0, tw.delayElapsed - tw.delay);
        StartTween(tw);
        if (tw.dead) return;
    }
    // Each pass ends one run and carries the rest on: at 0.8 of a 1 s run, a frame of 0.5 spends
    // 0.2 and starts the next run with 0.3.
    for (int crossed = 0;; ++crossed) {
        const double duration = tw.duration;
        const double left = duration - tw.loopTime;
        if (dt + kEpsilon < left) {
            tw.loopTime += dt;
            Render(tw);
            return;
        }
        dt = std::max(0.0, dt - left);
        if (tw.loops >= 0 && tw.loopIndex + 1 >= tw.loops) {
            Finish(tw, true);
            return;
        }
        // The end of one run of several.
        tw.loopTime = duration;
        Render(tw);
        if (tw.dead) return;
        if (tw.onStepComplete) {
            tw.onStepComplete();
            if (tw.dead) return;
        }
        ++tw.loopIndex;
        tw.loopTime = 0.0;
        // A yoyo run starts where the last one stopped, so only a restart rewinds.
        if (tw.loopType == LoopType::Restart) tw.plugin->Rewind(*this, tw);
        // A run of no length would use up no time and loop on without end; time left over is
        // dropped.
        if (duration <= kEpsilon || crossed >= kMaxLoopsPerFrame) return;
    }
}

void TweenSystem::Render(TweenData& tw) {
    const double duration = tw.duration;
    // Within a microsecond of an end counts as the end, so runs end on their exact values.
    float u = 1.f;
    if (tw.loopTime <= kEpsilon && duration > kEpsilon)
        u = 0.f;
    else if (tw.loopTime + kEpsilon < duration)
        u = std::clamp(static_cast<float>(tw.loopTime / duration), 0.f, 1.f);
    // Odd runs go backwards: a quarter into the second run gives 0.75. Mirrored before easing, so
    // the way back retraces the same curve.
    if (tw.loopType == LoopType::Yoyo && (tw.loopIndex & 1)) u = 1.f - u;
    const float e = tw.ease == Ease::Linear ? u : EaseValue(tw.ease, u, tw.overshoot);
    tw.plugin->Apply(*this, tw, e);
    if (tw.onUpdate && !tw.dead) tw.onUpdate();
}

void TweenSystem::Finish(TweenData& tw, bool stepCallback) {
    // The last run decides the final value: a yoyo of 2 loops ends at its start. An endless tween
    // stays in the run it is in.
    if (tw.loops > 0) tw.loopIndex = tw.loops - 1;
    tw.loopTime = tw.duration;
    Render(tw);
    if (tw.dead) return;
    tw.finished = true;
    if (stepCallback && tw.onStepComplete) {
        tw.onStepComplete();
        if (tw.dead) return;
    }
    // Inert from here on: the completion may start new tweens or kill others, even by target.
    tw.dead = true;
    dirty_ = true;
    // The caller's Busy scope keeps this function alive while it runs, though the tween is already
    // dead.
    if (tw.onComplete) tw.onComplete();
}

void TweenSystem::GotoNested(TweenData& c, double time) {
    if (c.dead || !TargetAlive(c)) return;
    if (!c.started) {
        // An unstarted child stays untouched during its delay, so it reads its start values only
        // when its turn comes.
        if (time + kEpsilon < c.delay) return;
        StartTween(c);
        if (c.dead) return;
    }
    const double active = std::max(0.0, time - c.delay);
    const int runs = c.loops < 0 ? 1 : std::max(1, c.loops);
    const double duration = c.duration;
    int index = runs - 1;
    double local = duration;
    if (duration > 0.0) {
        // With 3 runs of 1 s, 1.5 gives run 1 at 0.5. At 3 the quotient is 3, capped to run 2,
        // whose local time is 1.
        index = static_cast<int>(std::min<double>(std::floor(active / duration), runs - 1));
        local = std::min(active - index * duration, duration);
    }
    if (c.isSequence && index != c.loopIndex) {
        // A looping sequence inside a sequence: finish the run it was in, then rewind.
        c.loopTime = index > c.loopIndex ? duration : 0.0;
        Render(c);
        if (c.loopType == LoopType::Restart) c.plugin->Rewind(*this, c);
    }
    c.loopIndex = index;
    c.loopTime = local;
    const bool wasFinished = c.finished;
    // Cleared again when the sequence moves back, so each pass that reaches the end calls
    // onComplete once.
    c.finished = active + kEpsilon >= duration * runs;
    Render(c);
    if (c.finished && !wasFinished && c.onComplete) c.onComplete();
}

// ---------------------------------------------------------------- control

void TweenSystem::Kill(TweenData* tw, bool complete) {
    if (!tw || tw->dead) return;
    if (tw->nested) {
        Log::Warning("A tween inside a sequence is played by the sequence; kill the sequence");
        return;
    }
    // Outside a pass the tween is freed as this scope closes, so the pointer is spent after the
    // call.
    Busy busy(*this);
    if (complete) {
        Complete(tw);
    } else {
        tw->dead = true;
        dirty_ = true;
    }
}

void TweenSystem::Complete(TweenData* tw) {
    if (!tw || tw->dead) return;
    if (tw->nested) {
        Log::Warning("A tween inside a sequence is played by the sequence; complete the sequence");
        return;
    }
    Busy busy(*this);
    if (!TargetAlive(*tw)) {
        tw->dead = true;
        dirty_ = true;
        return;
    }
    if (!tw->started) {
        StartTween(*tw);
        if (tw->dead) return;
    }
    Finish(*tw, false);
}

bool TweenSystem::Matches(const TweenData& tw, const TweenTarget& target,
                          TweenProperty props) const {
    if (tw.dead || tw.nested || target.Empty()) return false;
    // A target made from an object holds the same handle twice and matches all of that object's
    // tweens, its components' included; a component matches only its own.
    const bool byObject = target.target == target.object;
    const bool hit =
        byObject ? tw.target.object == target.object : tw.target.target == target.target;
    return hit && (props == TweenProperty::All || Any(tw.properties, props));
}

int TweenSystem::Kill(const TweenTarget& target, bool complete, TweenProperty props) {
    Busy busy(*this);
    // Collected first, since completing one may run callbacks that add to active_. A hit that such
    // a callback kills still counts.
    std::vector<TweenData*> hits;
    for (TweenData* tw : active_)
        if (Matches(*tw, target, props)) hits.push_back(tw);
    for (TweenData* tw : hits) Kill(tw, complete);
    return static_cast<int>(hits.size());
}

int TweenSystem::KillAll(bool complete) {
    Busy busy(*this);
    std::vector<TweenData*> hits;
    for (TweenData* tw : active_)
        if (!tw->dead && !tw->nested) hits.push_back(tw);
    for (TweenData* tw : hits) Kill(tw, complete);
    return static_cast<int>(hits.size());
}

int TweenSystem::SetPaused(const TweenTarget& target, bool paused) {
    int n = 0;
    for (TweenData* tw : active_) {
        if (Matches(*tw, target, TweenProperty::All)) {
            tw->paused = paused;
            ++n;
        }
    }
    return n;
}

bool TweenSystem::IsTweening(const TweenTarget& target, TweenProperty props) const {
    // Tweens with a lost target stay listed until the next Update, so aliveness is tested here
    // too.
    for (const TweenData* tw : active_)
        if (Matches(*tw, target, props) && TargetAlive(*tw)) return true;
    return false;
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (const TweenData* tw : active_)
        if (!tw->dead && !tw->nested && TargetAlive(*tw)) ++n;
    return n;
}

// ---------------------------------------------------------------- sequences

std::unique_ptr<TweenPlugin> TweenSystem::MakeSequencePlugin() {
    return std::make_unique<SequencePlugin>();
}

bool TweenSystem::Insert(TweenData* seq, float time, TweenData* child, bool join) {
    SequencePlugin* sp = SequenceOf(seq);
    if (!sp || seq->dead) return false;
    if (seq->started || seq->nested) {
        Log::Warning("A sequence cannot be changed once it plays or sits in another sequence");
        return false;
    }
    if (!child || child == seq || child->dead || child->nested || child->started) {
        Log::Warning("Only a fresh tween that is in no other sequence can join a sequence");
        return false;
    }
    if (child->loops < 0) {
        Log::Warning("A tween that loops forever plays once inside a sequence");
        child->loops = 1;
    }
    if (child->speedBased) {
        Log::Warning("A speed-based tween plays its value as seconds inside a sequence");
        child->speedBased = false;
    }
    // From now on only the sequence's item leads to the child: Compact drops it from active_, and
    // Free releases it with its sequence.
    child->nested = true;
    dirty_ = true;
    // Join shares the start of the tween before: after a 2 s tween placed at 0, it starts at 0,
    // not at 2.
    const double start = join ? sp->lastStart : std::max(0.0, static_cast<double>(time));
    sp->Add(SequenceItem{start, NestedLength(*child), child, {}});
    sp->lastStart = start;
    // The sequence answers for its children when tweens are killed by property or target, since
    // nested ones never match.
    seq->properties = seq->properties | child->properties;
    if (seq->target.Empty()) seq->target = child->target;
    if (busy_ == 0) Compact();
    return true;
}

bool TweenSystem::InsertCallback(TweenData* seq, float time, std::function<void()> fn) {
    SequencePlugin* sp = SequenceOf(seq);
    if (!sp || seq->dead) return false;
    if (seq->started || seq->nested) {
        Log::Warning("A sequence cannot be changed once it plays or sits in another sequence");
        return false;
    }
    // lastStart stays as it is, so a later join still lines up with the last tween, not the call.
    sp->Add(SequenceItem{std::max(0.0, static_cast<double>(time)), 0.0, nullptr, std::move(fn)});
    return true;
}

bool TweenSystem::AppendInterval(TweenData* seq, float seconds) {
    SequencePlugin* sp = SequenceOf(seq);
    if (!sp || seq->dead || seq->started || seq->nested) return false;
    sp->end += std::max(0.f, seconds);
    return true;
}

bool TweenSystem::PrependInterval(TweenData* seq, float seconds) {
    SequencePlugin* sp = SequenceOf(seq);
    if (!sp || seq->dead || seq->started || seq->nested) return false;
    const double s = std::max(0.f, seconds);
    for (auto& it : sp->items) it.start += s;
    sp->end += s;
    // Moved too, or a later join would start before its partner.
    sp->lastStart += s;
    return true;
}

float TweenSystem::SequenceEnd(const TweenData* seq) const {
    const SequencePlugin* sp = SequenceOf(seq);
    return sp ? static_cast<float>(sp->end) : 0.f;
}

// ---------------------------------------------------------------- storage

void TweenSystem::Free(TweenData* tw) {
    // Listed before the reset, which destroys the plug-in and its items.
    std::vector<TweenData*> children;
    if (SequencePlugin* sp = SequenceOf(tw))
        for (auto& it : sp->items)
            if (it.child) children.push_back(it.child);
    const uint32_t slot = tw->slot;
    *tw = TweenData{};
    tw->dead = true;  // serial 0 and dead: a freed slot
    free_.push_back(slot);
    for (TweenData* c : children) Free(c);
}

void TweenSystem::Compact() {
    if (busy_ > 0) return;
    dirty_ = false;
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        TweenData* tw = active_[r];
        if (tw->serial == 0) continue;  // freed with its sequence
        if (tw->dead) {
            Free(tw);
            continue;
        }
        if (tw->nested) continue;  // its sequence plays it
        active_[w++] = tw;
    }
    active_.resize(w);
}

}  // namespace platform
