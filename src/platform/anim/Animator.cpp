/*
 * Runs a state machine on named parameters and writes the resulting pose to the transforms it
 * animates. Tick takes transitions, advances the state time up to the next exit point, fires the
 * events crossed and ends in ApplyPose, which samples the tracks and blends them with the state
 * being left. Bind builds parameters, targets and poses from controller.asset; setters, Play and
 * Tick compare that asset with bound_ and bind again when it differs. Bind and Play raise
 * generation_, by which a pass in progress notices that an event has jumped.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/scene/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

RAILSHOT_ENUM(AnimatorUpdateMode, {{"Normal", 0}, {"UnscaledTime", 1}});

RAILSHOT_COMPONENT(Animator) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("updateMode", &Animator::updateMode);
    t.Op("SetTrigger", &Animator::SetTrigger);
    t.Op("ResetTrigger", &Animator::ResetTrigger);
    // The casts pick one overload each; for Play it is the one that takes just a state name and
    // starts at 0.
    t.Op("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
    t.Op("Rebind", &Animator::Rebind);
    t.Op("SetController", &Animator::SetController);
    t.Op("SetEnabled", static_cast<void (Animator::*)(bool)>(&Animator::SetEnabled));
}

namespace {
// Transitions taken in one frame at most (a loop of always-true transitions stops here).
constexpr int kMaxTransitionsPerTick = 8;
// Passes of a looping state whose events fire in one frame at most.
constexpr double kMaxPassesPerTick = 1000.0;
// Slack in seconds when state times are compared, so that rounding does not lose an event or exit
// point on the edge of a stretch.
constexpr double kEpsilon = 1e-9;

// Turns the unwrapped state time into a place on the tracks. With a length of 2, time 5 gives 1 in
// a looping state and 2 in one that does not loop. A looping state that runs backwards can have a
// negative time, which wraps from the end: -0.5 gives 1.5. The length must be above zero; the
// parser demands at least 0.001.
double SampleTime(const AnimState& s, double time) {
    const double len = s.length;
    if (!s.loop) return std::clamp(time, 0.0, len);
    double t = std::fmod(time, len);
    if (t < 0) t += len;
    return t;
}
}  // namespace

// ---------------------------------------------------------------- controller

void Animator::Awake() {
    Bind();
}

void Animator::OnEnable() {
    GetWorld()->GetSystem<AnimatorSystem>()->Add(this);
}

void Animator::OnDisable() {
    if (auto* sys = GetWorld()->FindSystem<AnimatorSystem>()) sys->Remove(this);
}

void Animator::SetController(const std::string& name) {
    std::string err;
    auto asset = AnimatorController::Load(name, &err);
    if (!asset) {
        Log::Error("Animator of '" + GetObject()->Path() + "': " + err);
        return;
    }
    controller.name = name;
    controller.asset = std::move(asset);
    Bind();
    ApplyPose();
}

// A null asset takes the controller away: the name becomes empty, Bind leaves no state, and
// ApplyPose returns at once, so the objects keep the values last written.
void Animator::SetControllerAsset(std::shared_ptr<const AnimatorController> asset) {
    controller.name = asset ? asset->name : std::string();
    controller.asset = std::move(asset);
    Bind();
    ApplyPose();
}

// Drops what was made for the former controller and builds it for controller.asset. Without one,
// current_.state stays -1 and bound_ is null, which is what Tick, Play and ApplyPose test before
// they index anything.
void Animator::Bind() {
    bound_ = controller.asset;
    // Raised even when the same controller is bound again, so that an event calling Rebind still
    // ends the pass that fired it.
    ++generation_;
    warned_.clear();
    // These are addresses of events inside the former controller. Once that is freed, a new event
    // could have the same address and would wrongly count as checked.
    checked_.clear();
    params_.clear();
    targets_.clear();
    blending_ = false;
    current_ = previous_ = StateRun{};
    if (!bound_) return;
    for (const AnimParameter& p : bound_->parameters) {
        ParamValue v;
        v.b = p.defaultBool;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        params_.push_back(v);
    }
    // Must have its full size before ResolveBinding writes to it by index. Targets and both poses
    // run parallel to the controller's bindings.
    targets_.resize(bound_->bindings.size());
    pose_.assign(targets_.size(), PoseValue{});
    prevPose_.assign(targets_.size(), PoseValue{});
    // The rest pose is what the objects hold now; missing ones are looked for again later.
    for (size_t i = 0; i < targets_.size(); ++i) ResolveBinding(i);
    current_.state = bound_->defaultState;
}

void Animator::Rebind() {
    Bind();
    ApplyPose();
}

// ---------------------------------------------------------------- parameters

void Animator::Warn(const std::string& key, const std::string& message) {
    // One key logs once until Bind clears the list. Play puts "state:" before its keys, so a
    // missing state and a missing parameter of the same name do not silence each other.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning(message);
}

// Turns a parameter name into an index into params_, or gives -1 after a warning. It binds first
// if the controller has been exchanged, so that the index fits params_. With triggerAsBool, bools
// and triggers stand in for each other, as both keep their value in b: SetBool works on a trigger
// and SetTrigger on a bool.
int Animator::Param(const std::string& name, AnimParamType wanted, bool triggerAsBool) {
    if (controller.asset != bound_) Bind();
    auto who = [this] { return "Animator of '" + GetObject()->Path() + "'"; };
    if (!bound_) {
        Warn(name, who() + " has no controller: parameter '" + name + "' ignored");
        return -1;
    }
    const int i = bound_->FindParameter(name);
    if (i < 0) {
        Warn(name, who() + ": controller '" + bound_->name + "' has no parameter '" + name +
                       "'; ignored");
        return -1;
    }
    const AnimParamType type = bound_->parameters[i].type;
    const bool boolish = type == AnimParamType::Bool || type == AnimParamType::Trigger;
    if (type != wanted && !(triggerAsBool && boolish)) {
        Warn(name, who() + ": parameter '" + name + "' is a " + AnimParamTypeName(type) +
                       ", not a " + AnimParamTypeName(wanted) + "; ignored");
        return -1;
    }
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    if (int i = Param(name, AnimParamType::Trigger, true); i >= 0) params_[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = Param(name, AnimParamType::Trigger, true); i >= 0) params_[i].b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Param(name, AnimParamType::Bool, true); i >= 0) params_[i].b = value;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Param(name, AnimParamType::Float, false); i >= 0) params_[i].f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Param(name, AnimParamType::Int, false); i >= 0) params_[i].i = value;
}

// The getters are const and do not bind: a controller put straight into the field shows here only
// after a setter, Play or Tick has bound it, while HasParameter asks the field itself. The size
// test guards the index into params_.
bool Animator::GetBool(const std::string& name) const {
    const int i = bound_ ? bound_->FindParameter(name) : -1;
    return i >= 0 && static_cast<size_t>(i) < params_.size() && params_[i].b;
}
float Animator::GetFloat(const std::string& name) const {
    const int i = bound_ ? bound_->FindParameter(name) : -1;
    return i >= 0 && static_cast<size_t>(i) < params_.size() ? params_[i].f : 0.f;
}
int Animator::GetInteger(const std::string& name) const {
    const int i = bound_ ? bound_->FindParameter(name) : -1;
    return i >= 0 && static_cast<size_t>(i) < params_.size() ? params_[i].i : 0;
}
bool Animator::HasParameter(const std::string& name) const {
    return controller.asset && controller.asset->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- states

void Animator::Play(const std::string& state) {
    Play(state, 0.f);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (controller.asset != bound_) Bind();
    const int s = bound_ ? bound_->FindState(state) : -1;
    if (s < 0) {
        Warn("state:" + state, "Animator of '" + GetObject()->Path() + "': no state '" + state +
                                   "'" + (bound_ ? " in controller '" + bound_->name + "'" : "") +
                                   "; Play ignored");
        return;
    }
    ++generation_;
    blending_ = false;
    // The normalized time is scaled by the length: 0.5 in a 2 s state starts at 1 s. The run is
    // marked fresh, so an event at exactly that time still fires on the next Tick.
    current_ = StateRun{s, static_cast<double>(normalizedTime) * bound_->states[s].length, true};
    ApplyPose();
}

std::string_view Animator::CurrentStateName() const {
    if (!bound_ || current_.state < 0) return {};
    return bound_->states[current_.state].name;
}

float Animator::NormalizedTime() const {
    if (!bound_ || current_.state < 0) return 0.f;
    return static_cast<float>(current_.time / bound_->states[current_.state].length);
}

// ---------------------------------------------------------------- evaluation

bool Animator::ConditionsHold(const AnimTransition& t) const {
    // Conditions are joined by "and". An empty list holds, which leaves the decision to the exit
    // time alone.
    for (const AnimCondition& c : t.conditions) {
        const ParamValue& v = params_[c.parameter];
        const bool isInt = bound_->parameters[c.parameter].type == AnimParamType::Int;
        // Greater and Less compare ints and floats alike as float. Equals and NotEquals compare
        // the int with the rounded threshold, so 2.6 is tested as 3.
        const float num = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v.b;
                break;
            case ConditionMode::IfNot:
                ok = !v.b;
                break;
            case ConditionMode::Greater:
                ok = num > c.threshold;
                break;
            case ConditionMode::Less:
                ok = num < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case ConditionMode::NotEquals:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Looks for a transition that can be taken where the state stands now. Any-state transitions go
// before the state's own, and within each list the order of the file decides. Exit times of
// looping states are not answered here; Tick finds them as it advances.
int Animator::ReadyTransition() const {
    const AnimState& s = bound_->states[current_.state];
    auto ready = [&](const AnimTransition& t) {
        // Without this, an any-state transition whose condition stays true would start its own
        // target state again in every frame.
        if (t.from < 0 && t.to == current_.state && !t.canTransitionToSelf) return false;
        if (!ConditionsHold(t)) return false;
        if (!t.HasExitTime()) return true;
        // A state that does not loop holds its end: once past the exit time it may leave
        // whenever the conditions hold. Looping states leave only as they pass it.
        return !s.loop && current_.time + kEpsilon >= static_cast<double>(t.exitTime) * s.length;
    };
    for (int i : bound_->anyStateTransitions)
        if (ready(bound_->transitions[i])) return i;
    for (int i : s.transitions)
        if (ready(bound_->transitions[i])) return i;
    return -1;
}

void Animator::TakeTransition(int index) {
    const AnimTransition& t = bound_->transitions[index];
    // The triggers this transition tested are used up by it.
    for (const AnimCondition& c : t.conditions)
        if (bound_->parameters[c.parameter].type == AnimParamType::Trigger)
            params_[c.parameter].b = false;
    // The state being left is kept with its time so that it can run on during the blend. Only two
    // states are mixed: a transition taken in the middle of a blend replaces previous_, and the
    // older state no longer counts.
    if (t.duration > 0.f) {
        previous_ = current_;
        blending_ = true;
        blendDuration_ = t.duration;
        blendElapsed_ = 0.f;
    } else {
        blending_ = false;
    }
    // The offset is a share of the new state's length: 0.25 into a 2 s state starts at 0.5 s.
    // generation_ is left alone on purpose, since Tick takes a change of it as a jump and would
    // return before the pose is applied.
    current_ = StateRun{t.to, static_cast<double>(t.offset) * bound_->states[t.to].length, true};
}

// State seconds per clock second, as a product: animator speed 2, state speed 0.5 and a speed
// parameter of 3 give 3. Zero holds the state, and a negative rate runs it backwards.
float Animator::StateRate(const StateRun& run) const {
    const AnimState& s = bound_->states[run.state];
    float rate = speed * s.speed;
    if (s.speedParameter >= 0) rate *= params_[s.speedParameter].f;
    return rate;
}

bool Animator::FireEvents(const AnimState& s, double from, double to, bool includeStart) {
    if (s.events.empty()) return true;
    const uint64_t gen = generation_;
    // Only a change from active to inactive ends the pass; an animator ticked while it is inactive
    // still fires its events.
    const bool wasActive = IsActiveAndEnabled();
    auto fire = [&](const AnimEvent& e, double at) {
        // Set before the call, so that the callee reads the time of its event and not that of the
        // frame's end. An animator switched off by the event also stays at this point.
        current_.time = at;
        // Each event is checked the first time it fires; a bad one is reported once.
        if (std::find(checked_.begin(), checked_.end(), &e) == checked_.end()) {
            checked_.push_back(&e);
            const std::string problem = CheckCall(GetObject(), e.op, e.component, e.arg);
            if (!problem.empty())
                Log::Warning("Animation event '" + e.op + "' of state '" + s.name +
                             "' in controller '" + bound_->name + "': " + problem);
        }
        if (Registry::Call(GetObject(), e.op, e.arg, e.component) == 0) return true;
        // The callee may have jumped this animator elsewhere, or switched it off.
        return generation_ == gen && (!wasActive || IsActiveAndEnabled());
    };
    const double len = s.length;
    const bool forward = to >= from;
    auto inside = [&](double at) {
        if (forward)
            return (at > from + kEpsilon || (includeStart && at >= from - kEpsilon)) &&
                   at <= to + kEpsilon;
        return (at < from - kEpsilon || (includeStart && at <= from + kEpsilon)) &&
               at >= to - kEpsilon;
    };
    if (!s.loop) {
        if (forward) {
            for (const AnimEvent& e : s.events)
                if (inside(e.time) && !fire(e, e.time)) return false;
        } else {
            for (auto it = s.events.rbegin(); it != s.events.rend(); ++it)
                if (inside(it->time) && !fire(*it, it->time)) return false;
        }
        return true;
    }
    // A looping state passes each event once per loop: positions time + k * length.
    double first = std::floor(std::min(from, to) / len);
    // Passes are counted from 0. With length 2, going from 1.5 to 4.5 touches passes 0 to 2, and
    // an event at 0.5 fires at 2.5 and 4.5.
    double last = std::floor(std::max(from, to) / len);
    // The passes kept are those nearest to where the movement ends: the highest going forward, the
    // lowest going back. Without a limit, a huge step through a very short state would hold up the
    // frame.
    if (last - first > kMaxPassesPerTick) {
        if (forward)
            first = last - kMaxPassesPerTick;
        else
            last = first + kMaxPassesPerTick;
    }
    if (forward) {
        for (double c = first; c <= last; c += 1.0)
            for (const AnimEvent& e : s.events) {
                const double at = c * len + e.time;
                if (inside(at) && !fire(e, at)) return false;
            }
    } else {
        for (double c = last; c >= first; c -= 1.0)
            for (auto it = s.events.rbegin(); it != s.events.rend(); ++it) {
                const double at = c * len + it->time;
                if (inside(at) && !fire(*it, at)) return false;
            }
    }
    return true;
}

// Uses up dt in stretches, each ending at an exit point or at the end of the frame. At 0.9 s of a
// 1 s state with exit time 1, rate 1 and dt 0.3, it runs to 1.0, takes the transition and gives
// the remaining 0.2 s to the new state.
void Animator::Tick(float dt) {
    if (controller.asset != bound_) Bind();
    // With dt at 0 nothing is evaluated, so a trigger set while the clock stands still is kept
    // until time moves again.
    if (!bound_ || current_.state < 0 || dt <= 0.f) return;
    // An event may replace the controller; the one being run stays alive until the end.
    const std::shared_ptr<const AnimatorController> keep = bound_;
    const uint64_t gen = generation_;
    double remaining = dt;
    double blendAdvance = dt;
    // The last step looks for no transition and only uses up the remaining time. Without it, a
    // chain of transitions that are always ready would leave no step in which time advances.
    for (int step = 0; step <= kMaxTransitionsPerTick; ++step) {
        if (step < kMaxTransitionsPerTick) {
            if (const int ready = ReadyTransition(); ready >= 0) {
                TakeTransition(ready);
                // The blend begins here, so it is given only the time still left and not the whole
                // dt.
                blendAdvance = remaining;
                continue;
            }
        }
        if (remaining <= 0.0) break;
        const AnimState& s = bound_->states[current_.state];
        const double rate = StateRate(current_);
        if (rate == 0.0) break;
        double from = current_.time;
        // The time of a state that does not loop keeps growing past its end. Running backwards
        // from 5 s in a 1 s state would show no change for 4 s, so the way back starts at the end.
        if (!s.loop && rate < 0) from = std::min(from, static_cast<double>(s.length));
        double to = from + remaining * rate;
        if (!s.loop && to < 0) to = 0;
        // The earliest exit time passed on the way whose conditions hold ends this stretch.
        int exit = -1;
        double exitAt = 0.0;
        // Exit points are looked for only in forward movement. A state running backwards can still
        // leave through ReadyTransition.
        if (rate > 0 && step < kMaxTransitionsPerTick) {
            auto consider = [&](int index) {
                const AnimTransition& t = bound_->transitions[index];
                if (!t.HasExitTime()) return;
                if (t.from < 0 && t.to == current_.state && !t.canTransitionToSelf) return;
                if (!ConditionsHold(t)) return;
                const double len = s.length;
                double at;
                if (s.loop) {
                    // k is the first pass whose exit point does not lie before from. With length
                    // 2, exit time 0.75 and from 3.6, ceil(1.8 - 0.75) is 2 and the point is at
                    // 5.5, as the one at 3.5 is behind. An exit time above 1 waits for a later
                    // pass.
                    double k = std::max(0.0, std::ceil(from / len - t.exitTime));
                    at = (t.exitTime + k) * len;
                    // A point right at the start belongs to the stretch before; taking it again
                    // would leave the state without any time having passed.
                    if (at <= from + kEpsilon) at += len;
                } else {
                    at = static_cast<double>(t.exitTime) * len;
                    if (at <= from + kEpsilon) return;
                }
                // On a tie the candidate seen first stays, so any-state transitions win here as
                // they do in ReadyTransition.
                if (at <= to + kEpsilon && (exit < 0 || at < exitAt - kEpsilon)) {
                    exit = index;
                    exitAt = at;
                }
            };
            for (int i : bound_->anyStateTransitions) consider(i);
            for (int i : s.transitions) consider(i);
        }
        const double end = exit >= 0 ? exitAt : to;
        const bool fresh = current_.fresh;
        // Cleared before the events fire: a callee that calls Play makes a new fresh run, and
        // clearing the flag afterwards would cost that run its start events.
        current_.fresh = false;
        if (!FireEvents(s, from, end, fresh)) return;  // jumped or switched off by an event
        current_.time = end;
        if (exit < 0) {
            remaining = 0.0;
            continue;  // an event may have set a trigger: transitions are looked at again
        }
        // The rate turns state time back into clock time: 0.4 s of state time at rate 2 uses 0.2 s
        // of the frame. exitAt may lie a rounding error past to, hence the lower bound of 0.
        remaining = std::max(0.0, remaining - (end - from) / rate);
        TakeTransition(exit);
        blendAdvance = remaining;
    }
    if (generation_ != gen) return;
    if (blending_) {
        blendElapsed_ += static_cast<float>(blendAdvance);
        // The state being left moves on for its pose only; it fires no events and takes no
        // transitions.
        previous_.time += blendAdvance * StateRate(previous_);
        if (blendElapsed_ >= blendDuration_) blending_ = false;
    }
    ApplyPose();
}

// ---------------------------------------------------------------- pose

AnimatorSystem* Animator::System() {
    if (!system_)
        if (World* w = GetWorld()) system_ = w->GetSystem<AnimatorSystem>();
    return system_;
}

// Finds the object of a binding and notes its rest value at that moment. An object still held
// returns early and keeps its first rest value, because its transform may by now hold an animated
// one. One that has gone and is found again has its rest value read anew.
Object* Animator::ResolveBinding(size_t index) {
    Bound& b = targets_[index];
    if (Object* o = b.target.Get()) return b.object = o;
    b.object = nullptr;
    const std::string& path = bound_->bindings[index].path;
    Object* o = nullptr;
    if (path.empty()) {
        o = GetObject();
    } else if (Transform* t = transform().Find(path)) {
        o = t->GetObject();
    }
    if (!o) return nullptr;
    b.target = o;
    b.object = o;
    b.resolved = true;
    if (AnimatorSystem* sys = System()) sys->Watch(o);
    const Transform& tr = o->transform();
    switch (bound_->bindings[index].property) {
        case TrackProperty::Position:
            b.rest = tr.LocalPosition();
            break;
        case TrackProperty::Rotation:
            b.restRotation = tr.LocalRotation();
            break;
        case TrackProperty::Scale:
            b.rest = tr.LocalScale();
            break;
    }
    return o;
}

void Animator::EvaluatePose(const StateRun& run, std::vector<PoseValue>& out) {
    const AnimState& s = bound_->states[run.state];
    for (size_t i = 0; i < out.size(); ++i) {
        PoseValue& p = out[i];
        // With writeDefaults, a binding this state has no track for goes back to its rest value;
        // without it, the transform keeps what it holds. The vector is reused from frame to frame,
        // so every entry has to be written.
        p.set = bound_->writeDefaults && targets_[i].resolved;
        p.v = targets_[i].rest;
        p.q = targets_[i].restRotation;
    }
    const float t = static_cast<float>(SampleTime(s, run.time));
    for (const AnimTrack& track : s.tracks) {
        PoseValue& p = out[track.binding];
        const vec3 v = track.curve.Sample(t);
        // A rotation track is sampled as Euler angles and made a quaternion afterwards; only the
        // blend between two states works on quaternions.
        if (track.curve.property == TrackProperty::Rotation)
            p.q = math::Euler(v);
        else
            p.v = v;
        p.set = true;
    }
}

void Animator::ApplyPose() {
    if (!bound_ || current_.state < 0 || targets_.empty()) return;
    resolved_.resize(targets_.size());
    // The targets found before stand while none of the watched objects has gone.
    AnimatorSystem* sys = System();
    const bool recheck = !sys || sys->TargetsLost() != targetsLostSeen_;
    if (sys) targetsLostSeen_ = sys->TargetsLost();
    for (size_t i = 0; i < targets_.size(); ++i) {
        // A target without an object is looked for in every pose, so a child created later is
        // picked up, while the warned flag limits the message to one.
        resolved_[i] = !recheck && targets_[i].object ? targets_[i].object : ResolveBinding(i);
        if (!resolved_[i] && !targets_[i].warned) {
            targets_[i].warned = true;
            Log::Warning("Animator of '" + GetObject()->Path() + "': controller '" + bound_->name +
                         "' animates '" + bound_->bindings[i].path + "', which is not there");
        }
    }
    EvaluatePose(current_, pose_);
    float w = 1.f;
    if (blending_) {
        EvaluatePose(previous_, prevPose_);
        // 0 shows the state being left and 1 the new one: 0.1 s into a blend of 0.4 s gives 0.25.
        w = blendDuration_ > 0.f ? std::clamp(blendElapsed_ / blendDuration_, 0.f, 1.f) : 1.f;
    }
    for (size_t i = 0; i < targets_.size(); ++i) {
        PoseValue p = pose_[i];
        if (blending_) {
            const PoseValue& a = prevPose_[i];
            // Only values set on both sides are mixed. Where just one state sets the binding, as
            // can happen without writeDefaults, its value is used in full.
            if (a.set && p.set) {
                p.v = a.v + (p.v - a.v) * w;
                p.q = glm::slerp(a.q, p.q, w);
            } else if (a.set) {
                p = a;
            }
        }
        if (!p.set) continue;
        // (A transform only changes, and tells those that follow it, when the value differs.)
        Object* o = resolved_[i];
        // A track sets its binding even if the object was not found, so the pointer needs its own
        // test.
        if (!o) continue;
        Transform& tr = o->transform();
        switch (bound_->bindings[i].property) {
            case TrackProperty::Position:
                tr.SetLocalPosition(p.v);
                break;
            case TrackProperty::Rotation:
                tr.SetLocalRotation(p.q);
                break;
            case TrackProperty::Scale:
                tr.SetLocalScale(p.v);
                break;
        }
    }
}

}  // namespace platform
