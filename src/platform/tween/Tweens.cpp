/*
 * Supplies the plug-ins that turn eased progress into changes of a transform or value, the handle
 * methods that adjust a tween, and the factories that make one. A factory for a single tween wraps
 * a plug-in and a target and passes them through Make to the current world's TweenSystem, which
 * later calls the plug-in's Start once and its Apply whenever it renders. Plug-ins that begin from
 * the target's present state read it in Start, so after the delay. Handle methods look their tween
 * up through Live on every call and do nothing once it is over.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Component.h"
#include "platform/scene/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

// ---------------------------------------------------------------- targets

TweenTarget::TweenTarget(Object* o) {
    // Equal handles mark a target that stands for the whole object; TweenSystem::Matches relies on
    // it. A null object leaves both handles at their defaults.
    if (o) target = object = o->GetHandle();
}
TweenTarget::TweenTarget(Component* c) {
    if (c) {
        // The component and its object are kept apart, so that a kill by object also reaches this
        // component's tweens while a kill by component spares the object's others.
        target = c->GetHandle();
        if (c->GetObject()) object = c->GetObject()->GetHandle();
    }
}
// A transform stands for its object, so killing an object's tweens includes its moves and turns.
TweenTarget::TweenTarget(Transform& t) : TweenTarget(t.GetObject()) {}
TweenTarget::TweenTarget(Transform* t) : TweenTarget(t ? t->GetObject() : nullptr) {}

namespace {

// ---------------------------------------------------------------- interpolation

// Written as a weighted sum so that e = 0 gives exactly a and e = 1 exactly b.
float Mix(float a, float b, float e) {
    // Not clamped: with an overshooting ease, 0 to 10 at 1.1 gives 11.
    return a * (1.f - e) + b * e;
}
vec2 Mix(const vec2& a, const vec2& b, float e) {
    return a * (1.f - e) + b * e;
}
vec3 Mix(const vec3& a, const vec3& b, float e) {
    return a * (1.f - e) + b * e;
}
vec4 Mix(const vec4& a, const vec4& b, float e) {
    return a * (1.f - e) + b * e;
}
Color Mix(const Color& a, const Color& b, float e) {
    return {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)};
}
quat Mix(const quat& a, const quat& b, float e) {
    return glm::normalize(glm::slerp(a, b, e));
}

float Span(float a, float b) {
    return std::abs(b - a);
}
template <class V>
float Span(const V& a, const V& b) {
    return glm::length(b - a);
}
float Span(const Color& a, const Color& b) {
    // The channels count as four axes: black to white at equal alpha is the root of 3, about 1.73.
    return glm::length(vec4(b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a));
}
float Span(const quat& a, const quat& b) {
    return math::Angle(a, b);
}

float Offset(float a, float b) {
    return a + b;
}
template <class V>
V Offset(const V& a, const V& b) {
    return a + b;
}
Color Offset(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
quat Offset(const quat& a, const quat& b) {
    // On the right side, so the offset turns about the axes of a, not of the space a lives in.
    return a * b;
}

// The same orientation as `to`, on the near side of `from` (so slerp turns the short way).
quat Near(const quat& from, const quat& to) {
    return glm::dot(from, to) < 0.f ? -to : to;
}

// ---------------------------------------------------------------- transform plug-ins

class MovePlugin : public TweenPlugin {
public:
    MovePlugin(Transform& t, const vec3& end, bool local) : t_(t), end_(end), local_(local) {}
    void Start(TweenSystem&, TweenData& tw) override {
        start_ = local_ ? t_.LocalPosition() : t_.Position();
        // The end was an offset until here: from (1, 0, 0), an offset of (0, 2, 0) becomes (1, 2,
        // 0). It is added in place, so Start must run only once.
        if (tw.relative) end_ += start_;
    }
    float Distance() const override { return glm::length(end_ - start_); }
    void Apply(TweenSystem&, TweenData&, float e) override {
        const vec3 p = Mix(start_, end_, e);
        if (local_)
            t_.SetLocalPosition(p);
        else
            t_.SetPosition(p);
    }

private:
    // A bare reference: TweenSystem tests the tween's target handle before playing, and the
    // factories make that target from this same transform.
    Transform& t_;
    vec3 start_{0}, end_;
    bool local_;
};

// Turns either through Euler angles, which can count whole turns, or between two quaternions,
// which cannot. ToEuler or ToQuat must give the goal before the tween starts; Start then resolves
// it against the rotation it finds.
class RotatePlugin : public TweenPlugin {
public:
    RotatePlugin(Transform& t, bool local) : t_(t), local_(local) {}
    void ToEuler(const vec3& e, RotateMode mode) {
        euler_ = e;
        mode_ = mode;
        byEuler_ = true;
    }
    void ToQuat(const quat& q) {
        end_ = q;
        byEuler_ = false;
    }
    void Start(TweenSystem&, TweenData& tw) override {
        start_ = Current();
        if (byEuler_) {
            // Start angles in (-180, 180], so that float noise around 0 (read back as
            // 359.99...) does not add a full turn.
            startEuler_ = math::ToEuler(start_);
            // An angle read as 270 counts as -90, so a turn to an absolute 90 covers 180 degrees,
            // rising.
            for (int i = 0; i < 3; ++i) startEuler_[i] = math::DeltaAngle(0.f, startEuler_[i]);
            endEuler_ = tw.relative ? startEuler_ + euler_ : euler_;
            end_ = math::Euler(endEuler_);
        } else if (tw.relative) {
            end_ = start_ * end_;
        }
        // Normalized before Near, since the caller's quaternion may have any length; the sign then
        // picks the short way for slerp.
        end_ = Near(start_, glm::normalize(end_));
    }
    float Distance() const override {
        if (byEuler_ && mode_ == RotateMode::FastBeyond360) {
            // The axis with the longest way sets the pace: from 0 to (90, 360, 0) counts 360, so
            // at a speed of 180 it takes 2 s.
            const vec3 d = glm::abs(endEuler_ - startEuler_);
            return std::max({d.x, d.y, d.z});
        }
        return math::Angle(start_, end_);
    }
    void Apply(TweenSystem&, TweenData&, float e) override {
        // Blending angles keeps whole turns: 0 to 360 is at 180 halfway, while the quaternions of
        // both ends are the same orientation and would give no motion.
        const quat q = byEuler_ && mode_ == RotateMode::FastBeyond360
                           ? math::Euler(Mix(startEuler_, endEuler_, e))
                           : Mix(start_, end_, e);
        if (local_)
            t_.SetLocalRotation(q);
        else
            t_.SetRotation(q);
    }

protected:
    quat Current() const { return local_ ? t_.LocalRotation() : t_.Rotation(); }
    Transform& t_;
    bool local_;
    bool byEuler_ = false;
    RotateMode mode_ = RotateMode::Fast;
    vec3 euler_{0}, startEuler_{0}, endEuler_{0};
    quat start_{1, 0, 0, 0}, end_{1, 0, 0, 0};
};

// The direction is taken once, in Start, so the turn does not follow if the transform moves
// meanwhile.
class LookAtPlugin : public TweenPlugin {
public:
    LookAtPlugin(Transform& t, const vec3& point, bool upright, const vec3& up)
        : t_(t), point_(point), up_(up), upright_(upright) {}
    void Start(TweenSystem&, TweenData&) override {
        start_ = t_.Rotation();
        vec3 dir = point_ - t_.Position();
        // Drops the height difference, so the object does not tilt towards a point above or below
        // it.
        if (upright_) dir.y = 0.f;
        // Closer than 0.00001: no direction, no turn.
        end_ = glm::length(dir) < 1e-5f ? start_ : Near(start_, math::LookRotation(dir, up_));
    }
    float Distance() const override { return math::Angle(start_, end_); }
    void Apply(TweenSystem&, TweenData&, float e) override { t_.SetRotation(Mix(start_, end_, e)); }

private:
    Transform& t_;
    vec3 point_, up_;
    bool upright_;
    quat start_{1, 0, 0, 0}, end_{1, 0, 0, 0};
};

class ScalePlugin : public TweenPlugin {
public:
    ScalePlugin(Transform& t, const vec3& end) : t_(t), end_(end) {}
    void Start(TweenSystem&, TweenData& tw) override {
        start_ = t_.LocalScale();
        // Added, not multiplied: scale 2 with an offset of 0.5 ends at 2.5.
        if (tw.relative) end_ += start_;
    }
    float Distance() const override { return glm::length(end_ - start_); }
    void Apply(TweenSystem&, TweenData&, float e) override {
        t_.SetLocalScale(Mix(start_, end_, e));
    }

private:
    Transform& t_;
    vec3 start_{1}, end_;
};

class JumpPlugin : public TweenPlugin {
public:
    // At least one hop, so 0 or a negative count still arcs once.
    JumpPlugin(Transform& t, const vec3& end, float power, int jumps, bool local)
        : t_(t), end_(end), power_(power), jumps_(std::max(1, jumps)), local_(local) {}
    void Start(TweenSystem&, TweenData& tw) override {
        start_ = local_ ? t_.LocalPosition() : t_.Position();
        if (tw.relative) end_ += start_;
    }
    float Distance() const override { return glm::length(end_ - start_); }
    void Apply(TweenSystem&, TweenData&, float e) override {
        vec3 p = Mix(start_, end_, e);
        // One parabola per hop, peaking at `power` halfway through it.
        const float hops = std::clamp(e, 0.f, 1.f) * static_cast<float>(jumps_);
        // With 2 jumps and a power of 3, e = 0.25 gives hops 0.5, f 0.5 and a lift of 3; e = 0.5
        // gives f 0, a landing. The clamp above keeps an overshooting ease from starting another
        // hop.
        const float f = hops - std::floor(hops);
        p.y += power_ * 4.f * f * (1.f - f);
        if (local_)
            t_.SetLocalPosition(p);
        else
            t_.SetPosition(p);
    }

private:
    Transform& t_;
    vec3 start_{0}, end_;
    float power_;
    int jumps_;
    bool local_;
};

class PathPlugin : public TweenPlugin {
public:
    PathPlugin(Transform& t, std::vector<vec3> points, const PathOptions& o)
        : t_(t), points_(std::move(points)), options_(o) {}
    void Start(TweenSystem&, TweenData& tw) override {
        const vec3 origin = options_.local ? t_.LocalPosition() : t_.Position();
        std::vector<vec3> all;
        all.reserve(points_.size() + 1);
        // The place at the start becomes the first point, so the path has no jump into its first
        // given one.
        all.push_back(origin);
        // Relative points all count from the origin, not from one another: from x = 5, offsets 1
        // and 2 give 6 and 7.
        for (const vec3& p : points_) all.push_back(tw.relative ? origin + p : p);
        curve_.Build(all, options_.type, options_.subdivisions, options_.closed);
    }
    float Distance() const override { return curve_.Length(); }
    void Apply(TweenSystem&, TweenData&, float e) override {
        if (curve_.Empty()) return;
        // Measured in distance, not in point number, so unevenly spaced points do not change the
        // speed: a quarter of a length of 8 is 2.
        const float d = e * curve_.Length();
        const vec3 p = curve_.PointAtDistance(d);
        if (options_.local)
            t_.SetLocalPosition(p);
        else
            t_.SetPosition(p);
        if (options_.orientToPath && curve_.Length() > 0.f) {
            const quat q = math::LookRotation(curve_.DirectionAtDistance(d), options_.up);
            if (options_.local)
                t_.SetLocalRotation(q);
            else
                t_.SetRotation(q);
        }
    }

private:
    Transform& t_;
    std::vector<vec3> points_;
    PathOptions options_;
    CurvePath curve_;
};

// ---------------------------------------------------------------- value plug-ins

template <class T>
class GetSetPlugin : public TweenPlugin {
public:
    GetSetPlugin(std::function<T()> get, std::function<void(T)> set, const T& end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    void Start(TweenSystem&, TweenData& tw) override {
        // Read once: what others write to the value later is overwritten by the next Apply.
        start_ = get_();
        if (tw.relative) end_ = Offset(start_, end_);
        // Near exists for quaternions alone, so for other types this call must not be
        // instantiated.
        if constexpr (std::is_same_v<T, quat>) end_ = Near(start_, end_);
    }
    float Distance() const override { return Span(start_, end_); }
    void Apply(TweenSystem&, TweenData&, float e) override { set_(Mix(start_, end_, e)); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{}, end_;
};

// Reads the colour anew on each Apply and changes only its alpha, so red, green and blue can be
// driven by something else meanwhile.
class AlphaPlugin : public TweenPlugin {
public:
    AlphaPlugin(std::function<Color()> get, std::function<void(Color)> set, float end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    void Start(TweenSystem&, TweenData& tw) override {
        start_ = get_().a;
        if (tw.relative) end_ += start_;
    }
    float Distance() const override { return std::abs(end_ - start_); }
    void Apply(TweenSystem&, TweenData&, float e) override {
        Color c = get_();
        c.a = Mix(start_, end_, e);
        set_(c);
    }

private:
    std::function<Color()> get_;
    std::function<void(Color)> set_;
    float start_ = 1.f, end_;
};

class ValuePlugin : public TweenPlugin {
public:
    ValuePlugin(float from, float to, std::function<void(float)> fn)
        : from_(from), to_(to), fn_(std::move(fn)) {}
    void Start(TweenSystem&, TweenData& tw) override {
        // The start is known, so only the end moves: from 10 with an offset of 5 ends at 15.
        if (tw.relative) to_ += from_;
    }
    float Distance() const override { return std::abs(to_ - from_); }
    void Apply(TweenSystem&, TweenData&, float e) override {
        if (fn_) fn_(Mix(from_, to_, e));
    }

private:
    float from_, to_;
    std::function<void(float)> fn_;
};

// ---------------------------------------------------------------- helpers

TweenSystem* System(const char* what) {
    // Making a tween without a world is an error and logged; calls on existing handles go through
    // Live, which stays silent.
    TweenSystem* sys = TweenSystem::Get();
    if (!sys) Log::Error(std::string("Tweens::") + what + ": no world is running");
    return sys;
}

Tween Make(const char* what, std::unique_ptr<TweenPlugin> plugin, TweenTarget target,
           TweenProperty props, float duration) {
    TweenSystem* sys = System(what);
    if (!sys) return {};
    // The default ease is copied in here, so a later SetDefaultEase leaves this tween as it is.
    return sys->HandleOf(sys->Create(std::move(plugin), target, props, duration, sys->defaultEase));
}

TweenData* Live(const Tween& h) {
    World* w = World::Current();
    TweenSystem* sys = w ? w->FindSystem<TweenSystem>() : nullptr;
    TweenData* tw = sys ? sys->Find(h) : nullptr;
    // A lost target counts as over at once, even before Update has marked the tween dead.
    return tw && sys->TargetAlive(*tw) ? tw : nullptr;
}

TweenSystem* LiveSystem() {
    World* w = World::Current();
    return w ? w->FindSystem<TweenSystem>() : nullptr;
}

// Lets a timing change through only for a tween outside sequences: Insert has already fixed the
// item's start and length from the child's delay and runs, and a later change would not reach
// them.
bool Loose(TweenData* tw, const char* what) {
    if (tw->nested) {
        Log::Warning(std::string("Tween::") + what +
                     ": a tween inside a sequence takes its timing from the sequence");
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- handles

bool Tween::IsActive() const {
    return Live(*this) != nullptr;
}
bool Tween::IsPaused() const {
    TweenData* tw = Live(*this);
    return tw && tw->paused;
}

Tween Tween::SetEase(Ease ease, float overshoot) const {
    if (TweenData* tw = Live(*this)) {
        // Allowed on a sequence's child as well, since the ease does not alter its length.
        tw->ease = ease;
        tw->overshoot = overshoot;
    }
    return *this;
}
Tween Tween::SetDelay(float seconds) const {
    if (TweenData* tw = Live(*this); tw && Loose(tw, "SetDelay"))
        tw->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
    return *this;
}
Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenData* tw = Live(*this); tw && Loose(tw, "SetLoops")) {
        // Every negative count becomes -1, endless; 0 becomes 1, so -5, 0 and 3 give -1, 1 and 3.
        tw->loops = loops < 0 ? -1 : std::max(1, loops);
        tw->loopType = type;
    }
    return *this;
}
Tween Tween::SetSpeedBased(bool speedBased) const {
    // Only before the start, where StartTween turns the speed into seconds; after that duration is
    // no longer a speed.
    if (TweenData* tw = Live(*this); tw && Loose(tw, "SetSpeedBased") && !tw->started)
        tw->speedBased = speedBased;
    return *this;
}
Tween Tween::SetRealtime(bool realtime) const {
    if (TweenData* tw = Live(*this)) tw->realtime = realtime;
    return *this;
}
Tween Tween::SetRelative(bool relative) const {
    // Plug-ins read this in Start, so a change after it would have no effect.
    if (TweenData* tw = Live(*this); tw && !tw->started) tw->relative = relative;
    return *this;
}
Tween Tween::SetTarget(TweenTarget target) const {
    // Changes which object's end stops the tween and which kills find it; the plug-in goes on
    // driving what it was made with.
    if (TweenData* tw = Live(*this)) tw->target = target;
    return *this;
}
Tween Tween::SetProperty(TweenProperty property) const {
    if (TweenData* tw = Live(*this)) tw->properties = property;
    return *this;
}
// Each of these callback setters replaces the earlier function; it does not add a second one.
Tween Tween::OnStart(std::function<void()> fn) const {
    if (TweenData* tw = Live(*this)) tw->onStart = std::move(fn);
    return *this;
}
Tween Tween::OnUpdate(std::function<void()> fn) const {
    if (TweenData* tw = Live(*this)) tw->onUpdate = std::move(fn);
    return *this;
}
Tween Tween::OnStepComplete(std::function<void()> fn) const {
    if (TweenData* tw = Live(*this)) tw->onStepComplete = std::move(fn);
    return *this;
}
Tween Tween::OnComplete(std::function<void()> fn) const {
    if (TweenData* tw = Live(*this)) tw->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) const {
    if (TweenData* tw = Live(*this)) LiveSystem()->Kill(tw, complete);
}
void Tween::Complete() const {
    if (TweenData* tw = Live(*this)) LiveSystem()->Complete(tw);
}
void Tween::Pause() const {
    if (TweenData* tw = Live(*this); tw && Loose(tw, "Pause")) tw->paused = true;
}
void Tween::Play() const {
    if (TweenData* tw = Live(*this); tw && Loose(tw, "Play")) tw->paused = false;
}

float Tween::Duration(bool includeLoops) const {
    TweenData* tw = Live(*this);
    if (!tw) return 0.f;
    // A sequence knows its length from its timeline before it starts.
    const float run = tw->isSequence && !tw->started ? LiveSystem()->SequenceEnd(tw) : tw->duration;
    if (!includeLoops) return run;
    // Three loops of 2 s give 6; an endless tween gives -1. The delay is not part of it.
    return tw->loops < 0 ? -1.f : run * static_cast<float>(tw->loops);
}
float Tween::Elapsed(bool includeLoops) const {
    TweenData* tw = Live(*this);
    if (!tw || !tw->started) return 0.f;
    // In the second run of 2 s, 0.5 s in, the sum is 1 * 2 + 0.5 = 2.5.
    const double all = includeLoops ? tw->loopIndex * static_cast<double>(tw->duration) : 0.0;
    return static_cast<float>(all + tw->loopTime);
}
int Tween::CompletedLoops() const {
    TweenData* tw = Live(*this);
    return tw ? tw->loopIndex : 0;
}

Sequence Sequence::Append(Tween tween) const {
    TweenData* seq = Live(*this);
    // Appending is an insert at the present end. A tween that is over arrives as null, which
    // Insert refuses with a warning.
    if (seq) LiveSystem()->Insert(seq, LiveSystem()->SequenceEnd(seq), Live(tween), false);
    return *this;
}
Sequence Sequence::Join(Tween tween) const {
    // The time of 0 is ignored: a join takes the start of the last inserted tween.
    if (TweenData* seq = Live(*this)) LiveSystem()->Insert(seq, 0.f, Live(tween), true);
    return *this;
}
Sequence Sequence::Insert(float time, Tween tween) const {
    if (TweenData* seq = Live(*this)) LiveSystem()->Insert(seq, time, Live(tween), false);
    return *this;
}
Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenData* seq = Live(*this)) LiveSystem()->AppendInterval(seq, seconds);
    return *this;
}
Sequence Sequence::PrependInterval(float seconds) const {
    if (TweenData* seq = Live(*this)) LiveSystem()->PrependInterval(seq, seconds);
    return *this;
}
Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    TweenData* seq = Live(*this);
    if (seq) LiveSystem()->InsertCallback(seq, LiveSystem()->SequenceEnd(seq), std::move(fn));
    return *this;
}
Sequence Sequence::InsertCallback(float time, std::function<void()> fn) const {
    if (TweenData* seq = Live(*this)) LiveSystem()->InsertCallback(seq, time, std::move(fn));
    return *this;
}

// ---------------------------------------------------------------- factories

namespace Tweens {

Tween Move(Transform& t, const vec3& end, float duration) {
    return Make("Move", std::make_unique<MovePlugin>(t, end, false), t, TweenProperty::Position,
                duration);
}
Tween LocalMove(Transform& t, const vec3& end, float duration) {
    return Make("LocalMove", std::make_unique<MovePlugin>(t, end, true), t, TweenProperty::Position,
                duration);
}

namespace {
Tween RotateEuler(const char* what, Transform& t, const vec3& e, float d, RotateMode m,
                  bool local) {
    auto p = std::make_unique<RotatePlugin>(t, local);
    // The goal must be set before Make, which takes the plug-in over.
    p->ToEuler(e, m);
    return Make(what, std::move(p), t, TweenProperty::Rotation, d);
}
Tween RotateQuat(const char* what, Transform& t, const quat& q, float d, bool local) {
    auto p = std::make_unique<RotatePlugin>(t, local);
    p->ToQuat(q);
    return Make(what, std::move(p), t, TweenProperty::Rotation, d);
}
}  // namespace

Tween Rotate(Transform& t, const vec3& eulerDegrees, float duration, RotateMode mode) {
    return RotateEuler("Rotate", t, eulerDegrees, duration, mode, false);
}
Tween Rotate(Transform& t, const quat& rotation, float duration) {
    return RotateQuat("Rotate", t, rotation, duration, false);
}
Tween LocalRotate(Transform& t, const vec3& eulerDegrees, float duration, RotateMode mode) {
    return RotateEuler("LocalRotate", t, eulerDegrees, duration, mode, true);
}
Tween LocalRotate(Transform& t, const quat& rotation, float duration) {
    return RotateQuat("LocalRotate", t, rotation, duration, true);
}

Tween Scale(Transform& t, const vec3& end, float duration) {
    return Make("Scale", std::make_unique<ScalePlugin>(t, end), t, TweenProperty::Scale, duration);
}
Tween Scale(Transform& t, float end, float duration) {
    return Scale(t, vec3(end), duration);
}

Tween Jump(Transform& t, const vec3& end, float jumpPower, int jumps, float duration, bool local) {
    return Make("Jump", std::make_unique<JumpPlugin>(t, end, jumpPower, jumps, local), t,
                TweenProperty::Position, duration);
}

Tween LookAt(Transform& t, const vec3& worldPoint, float duration, bool upright, const vec3& up) {
    return Make("LookAt", std::make_unique<LookAtPlugin>(t, worldPoint, upright, up), t,
                TweenProperty::Rotation, duration);
}

Tween Path(Transform& t, std::vector<vec3> points, float duration, PathOptions options) {
    // A path that also turns the object claims both properties, so a kill by rotation ends it too.
    const TweenProperty props = options.orientToPath
                                    ? TweenProperty::Position | TweenProperty::Rotation
                                    : TweenProperty::Position;
    return Make("Path", std::make_unique<PathPlugin>(t, std::move(points), options), t, props,
                duration);
}

// T comes from end alone: type_identity_t keeps getter and setter out of deduction, so lambdas can
// be passed and converted to std::function.
template <class T>
Tween To(TweenTarget target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, vec2> || std::is_same_v<T, vec3> ||
                      std::is_same_v<T, vec4> || std::is_same_v<T, Color> ||
                      std::is_same_v<T, quat>,
                  "Tweens::To supports float, vec2, vec3, vec4, Color and quat");
    // Checked here, because the plug-in calls both without a test of its own.
    if (!getter || !setter) {
        Log::Error("Tweens::To needs a getter and a setter");
        return {};
    }
    const TweenProperty props = std::is_same_v<T, Color>  ? TweenProperty::Color
                                : std::is_same_v<T, quat> ? TweenProperty::Rotation
                                                          : TweenProperty::Value;
    return Make("To", std::make_unique<GetSetPlugin<T>>(std::move(getter), std::move(setter), end),
                target, props, duration);
}
// The template is defined only in this file, so each supported type is instantiated here; a new
// type needs an entry here as well as in the static_assert.
template Tween To<float>(TweenTarget, std::function<float()>, std::function<void(float)>, float,
                         float);
template Tween To<vec2>(TweenTarget, std::function<vec2()>, std::function<void(vec2)>, vec2, float);
template Tween To<vec3>(TweenTarget, std::function<vec3()>, std::function<void(vec3)>, vec3, float);
template Tween To<vec4>(TweenTarget, std::function<vec4()>, std::function<void(vec4)>, vec4, float);
template Tween To<Color>(TweenTarget, std::function<Color()>, std::function<void(Color)>, Color,
                         float);
template Tween To<quat>(TweenTarget, std::function<quat()>, std::function<void(quat)>, quat, float);

Tween ToAlpha(TweenTarget target, std::function<Color()> getter, std::function<void(Color)> setter,
              float endAlpha, float duration) {
    if (!getter || !setter) {
        Log::Error("Tweens::ToAlpha needs a getter and a setter");
        return {};
    }
    return Make("ToAlpha",
                std::make_unique<AlphaPlugin>(std::move(getter), std::move(setter), endAlpha),
                target, TweenProperty::Color, duration);
}

Tween Value(TweenTarget target, float from, float to, float duration,
            std::function<void(float)> onValue) {
    return Make("Value", std::make_unique<ValuePlugin>(from, to, std::move(onValue)), target,
                TweenProperty::Value, duration);
}

Sequence NewSequence() {
    TweenSystem* sys = System("NewSequence");
    if (!sys) return {};
    // Linear, so the children's own eases are not bent by a second one. The duration of 0 is
    // replaced by the timeline's length at the start, and the target comes from the first child
    // that has one.
    TweenData* tw =
        sys->Create(TweenSystem::MakeSequencePlugin(), {}, TweenProperty::None, 0.f, Ease::Linear);
    // Set before the handle goes out: without this flag SequenceOf finds no timeline and every
    // insert fails.
    tw->isSequence = true;
    return sys->SequenceHandleOf(tw);
}

int Kill(TweenTarget target, bool complete, TweenProperty properties) {
    TweenSystem* sys = LiveSystem();
    return sys ? sys->Kill(target, complete, properties) : 0;
}
int KillAll(bool complete) {
    TweenSystem* sys = LiveSystem();
    return sys ? sys->KillAll(complete) : 0;
}
int Pause(TweenTarget target) {
    TweenSystem* sys = LiveSystem();
    return sys ? sys->SetPaused(target, true) : 0;
}
int Play(TweenTarget target) {
    TweenSystem* sys = LiveSystem();
    return sys ? sys->SetPaused(target, false) : 0;
}
bool IsTweening(TweenTarget target, TweenProperty properties) {
    TweenSystem* sys = LiveSystem();
    return sys && sys->IsTweening(target, properties);
}
size_t ActiveCount() {
    TweenSystem* sys = LiveSystem();
    return sys ? sys->ActiveCount() : 0;
}
void SetDefaultEase(Ease ease) {
    if (TweenSystem* sys = TweenSystem::Get()) sys->defaultEase = ease;
}
Ease DefaultEase() {
    TweenSystem* sys = LiveSystem();
    // Falls back on the same value a new system begins with.
    return sys ? sys->defaultEase : Ease::OutQuad;
}

detail::UntilAwaiter<TweenEnded> WaitForCompletion(Tween tween) {
    return WaitUntil(TweenEnded{tween});
}

}  // namespace Tweens
}  // namespace platform
