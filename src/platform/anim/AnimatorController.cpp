/*
 * Turns the JSON text of an animation controller into a form linked by indices, so that a running
 * Animator need not look up states by name. Parse reads the text into plain Def records and then
 * builds parameters, states and transitions in this order, since states refer to parameters, and
 * transitions to both. The builders stop at the first problem and leave its message in the
 * ReadContext, from which Parse hands it on. Finished controllers are shared through one cache by
 * name, which the scene field codec also uses. ReadArgument and CheckCall serve the operation
 * calls made by events.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <map>

#include "platform/scene/Object.h"
#include "platform/scene/Record.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/Assets.h"
#include "platform/storage/NamedAssetCache.h"

namespace platform {

namespace {

// The file as written; checked and turned into the controller afterwards.
struct ParamDef {
    std::string name, type;
    // Kept as JSON because the type it must have is known only after the type text has been
    // parsed; null means that no default is given.
    nlohmann::json value;
    static void Reflect(RecordBuilder<ParamDef>& r) {
        r.Field("name", &ParamDef::name)
            .Field("type", &ParamDef::type)
            .Field("default", &ParamDef::value);
    }
};
struct CondDef {
    std::string parameter, mode;
    float threshold = 0.f;
    static void Reflect(RecordBuilder<CondDef>& r) {
        r.Field("parameter", &CondDef::parameter)
            .Field("mode", &CondDef::mode)
            .Field("threshold", &CondDef::threshold);
    }
};
struct TransDef {
    std::string from, to;
    std::vector<CondDef> conditions;
    // The -1 for exitTime stands for none, but BuildTransitions does not rely on it: it asks the
    // document whether the key was written.
    float exitTime = -1.f, duration = 0.f, offset = 0.f;
    bool canTransitionToSelf = false;
    static void Reflect(RecordBuilder<TransDef>& r) {
        r.Field("from", &TransDef::from)
            .Field("to", &TransDef::to)
            .Field("conditions", &TransDef::conditions)
            .Field("exitTime", &TransDef::exitTime)
            .Field("duration", &TransDef::duration)
            .Field("offset", &TransDef::offset)
            .Field("canTransitionToSelf", &TransDef::canTransitionToSelf);
    }
};
struct EventDef {
    // A negative value means not given. BuildStates wants exactly one of the two and turns it into
    // seconds.
    float time = -1.f, normalizedTime = -1.f;
    std::string call, component;
    nlohmann::json arg;
    static void Reflect(RecordBuilder<EventDef>& r) {
        r.Field("time", &EventDef::time)
            .Field("normalizedTime", &EventDef::normalizedTime)
            .Field("call", &EventDef::call)
            .Field("component", &EventDef::component)
            .Field("arg", &EventDef::arg);
    }
};
// Both an empty path and "." name the animator's own object; BuildStates stores them alike as the
// empty path.
struct TrackDef {
    std::string path, property;
    std::vector<TrackKey> keys;
    static void Reflect(RecordBuilder<TrackDef>& r) {
        r.Field("path", &TrackDef::path)
            .Field("property", &TrackDef::property)
            .Field("keys", &TrackDef::keys);
    }
};
struct StateDef {
    std::string name;
    float length = 1.f, speed = 1.f;
    bool loop = false;
    std::string speedParameter;
    std::vector<EventDef> events;
    std::vector<TrackDef> tracks;
    static void Reflect(RecordBuilder<StateDef>& r) {
        r.Field("name", &StateDef::name)
            .Field("length", &StateDef::length)
            .Field("loop", &StateDef::loop)
            .Field("speed", &StateDef::speed)
            .Field("speedParameter", &StateDef::speedParameter)
            .Field("events", &StateDef::events)
            .Field("tracks", &StateDef::tracks);
    }
};
struct ControllerDef {
    std::vector<ParamDef> parameters;
    std::vector<StateDef> states;
    std::vector<TransDef> transitions;
    std::string defaultState;
    bool writeDefaults = true;
    static void Reflect(RecordBuilder<ControllerDef>& r) {
        r.Field("parameters", &ControllerDef::parameters)
            .Field("states", &ControllerDef::states)
            .Field("transitions", &ControllerDef::transitions)
            .Field("defaultState", &ControllerDef::defaultState)
            .Field("writeDefaults", &ControllerDef::writeDefaults);
    }
};

using Scope = ReadContext::Scope;

// Compares with AnimParamTypeName, so files and messages use the same words. A new type has to be
// added to this list as well, or no file can name it.
bool ParseParamType(std::string_view s, AnimParamType* out) {
    for (AnimParamType t :
         {AnimParamType::Trigger, AnimParamType::Bool, AnimParamType::Float, AnimParamType::Int}) {
        if (s == AnimParamTypeName(t)) {
            *out = t;
            return true;
        }
    }
    return false;
}

bool ParseMode(std::string_view s, ConditionMode* out) {
    // The match is exact, case included: "ifnot" is refused. Without a match, out is left as it
    // was.
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEquals", ConditionMode::NotEquals}};
    for (auto& [n, m] : kModes) {
        if (s == n) {
            *out = m;
            return true;
        }
    }
    return false;
}

// Keeps to what Animator::ConditionsHold can test: If and IfNot read the bool member, and Equals
// and NotEquals read the int member. An equals on a float parameter would therefore compare the
// wrong member, which is why it is refused here.
bool ModeFits(ConditionMode m, AnimParamType t) {
    switch (m) {
        case ConditionMode::If:
        case ConditionMode::IfNot:
            return t == AnimParamType::Bool || t == AnimParamType::Trigger;
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return t == AnimParamType::Float || t == AnimParamType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEquals:
            return t == AnimParamType::Int;
    }
    return false;
}

// Used for the message when ModeFits refuses, so both must name the same modes for each type.
const char* ModesFor(AnimParamType t) {
    switch (t) {
        case AnimParamType::Trigger:
        case AnimParamType::Bool:
            return "if or ifNot";
        case AnimParamType::Float:
            return "greater or less";
        case AnimParamType::Int:
            return "greater, less, equals or notEquals";
    }
    return "";
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// The place of a parameter in c.parameters is its index everywhere else: in conditions, in
// speedParameter and in the Animator's params_. The order must therefore not change once states
// and transitions have been built.
bool BuildParameters(const ControllerDef& def, AnimatorController& c, ReadContext& ctx) {
    Scope list(ctx, "parameters");
    for (size_t i = 0; i < def.parameters.size(); ++i) {
        Scope item(ctx, std::to_string(i));
        const ParamDef& p = def.parameters[i];
        AnimParameter out;
        out.name = p.name;
        if (p.name.empty()) {
            Scope k(ctx, "name");
            return ctx.Fail("a parameter name");
        }
        // Names are found by the first match, so a second parameter of the same name could never
        // be reached.
        if (c.FindParameter(p.name) >= 0) {
            Scope k(ctx, "name");
            return ctx.Fail("a parameter name used once, but " + Quoted(p.name) + " comes twice");
        }
        {
            Scope k(ctx, "type");
            if (!ParseParamType(p.type, &out.type))
                return ctx.Fail("one of trigger, bool, float, int, got \"" + p.type + "\"");
        }
        // A trigger takes a bool default like a bool parameter does, so with true it is already
        // set when the controller starts.
        if (!p.value.is_null()) {
            Scope k(ctx, "default");
            switch (out.type) {
                case AnimParamType::Trigger:
                case AnimParamType::Bool:
                    if (!FieldCodec<bool>::Read(p.value, out.defaultBool, ctx)) return false;
                    break;
                case AnimParamType::Float:
                    if (!FieldCodec<float>::Read(p.value, out.defaultFloat, ctx)) return false;
                    break;
                case AnimParamType::Int:
                    if (!FieldCodec<int>::Read(p.value, out.defaultInt, ctx)) return false;
                    break;
            }
        }
        c.parameters.push_back(std::move(out));
    }
    return true;
}

// Needs the parameters in place, because speedParameter is resolved against them. Besides the
// states it fills c.bindings, the list of animated objects and properties that all states share.
bool BuildStates(const ControllerDef& def, AnimatorController& c, ReadContext& ctx) {
    Scope list(ctx, "states");
    // An empty defaultState makes Parse choose state 0, which therefore has to exist.
    if (def.states.empty()) return ctx.Fail("at least one state");
    for (size_t i = 0; i < def.states.size(); ++i) {
        const StateDef& s = def.states[i];
        Scope item(ctx, std::to_string(i));
        // "any" is taken: as the "from" of a transition it means every state, so a state of that
        // name could not be told apart from it.
        if (s.name.empty() || s.name == "any") {
            Scope k(ctx, "name");
            return ctx.Fail("a state name (other than \"any\")");
        }
        if (c.FindState(s.name) >= 0) {
            Scope k(ctx, "name");
            return ctx.Fail("a state name used once, but " + Quoted(s.name) + " comes twice");
        }
        AnimState out;
        out.name = s.name;
        out.loop = s.loop;
        out.speed = s.speed;
        // Written as a negation so that a NaN is refused too. The Animator divides by the length
        // and wraps time with it, so zero must not get through.
        if (!(s.length >= 0.001f)) {
            Scope k(ctx, "length");
            return ctx.Fail("a length of at least 0.001 seconds");
        }
        out.length = s.length;
        // Only a float will do, since StateRate multiplies by the float member of the parameter.
        if (!s.speedParameter.empty()) {
            Scope k(ctx, "speedParameter");
            out.speedParameter = c.FindParameter(s.speedParameter);
            if (out.speedParameter < 0 ||
                c.parameters[out.speedParameter].type != AnimParamType::Float)
                return ctx.Fail("the name of a float parameter, but there is none called " +
                                Quoted(s.speedParameter));
        }
        {
            Scope events(ctx, "events");
            for (size_t e = 0; e < s.events.size(); ++e) {
                Scope ev(ctx, std::to_string(e));
                const EventDef& d = s.events[e];
                AnimEvent out_e;
                // The two tests come out equal when both times are given or neither is, and both
                // cases are errors.
                if ((d.time >= 0.f) == (d.normalizedTime >= 0.f))
                    return ctx.Fail("either a \"time\" or a \"normalizedTime\" of at least 0");
                // Events are kept in seconds: a normalizedTime of 0.5 in a 3 s state becomes 1.5.
                out_e.time = d.time >= 0.f ? d.time : d.normalizedTime * s.length;
                // The small slack accepts an event meant for the very end whose time was rounded
                // slightly above the length.
                if (out_e.time > s.length + 1e-6f) {
                    Scope k(ctx, d.time >= 0.f ? "time" : "normalizedTime");
                    return ctx.Fail("a time within the state's length of " +
                                    std::to_string(s.length) + " s");
                }
                if (d.call.empty()) {
                    Scope k(ctx, "call");
                    return ctx.Fail("the name of the operation to call");
                }
                out_e.op = d.call;
                out_e.component = d.component;
                {
                    Scope k(ctx, "arg");
                    if (!ReadArgument(d.arg, out_e.arg, ctx)) return false;
                }
                out.events.push_back(std::move(out_e));
            }
            // FireEvents walks this list forwards or backwards and counts on the order by time.
            // The sort is stable, so events at the same time keep their order in the file.
            std::stable_sort(
                out.events.begin(), out.events.end(),
                [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        {
            Scope tracks(ctx, "tracks");
            for (size_t t = 0; t < s.tracks.size(); ++t) {
                Scope tr(ctx, std::to_string(t));
                const TrackDef& d = s.tracks[t];
                AnimTrack out_t;
                {
                    Scope k(ctx, "property");
                    if (!ParseTrackProperty(d.property, &out_t.curve.property))
                        return ctx.Fail("one of position, rotation, scale, got \"" + d.property +
                                        "\"");
                }
                {
                    Scope k(ctx, "keys");
                    if (!ValidateKeys(d.keys, ctx)) return false;
                }
                out_t.curve.keys = d.keys;
                std::string path = d.path == "." ? std::string() : d.path;
                // A binding is one property of one object, shared by the states. If two states
                // move the same child, both tracks point to the same entry, and this lets the
                // Animator blend their poses index by index.
                auto it =
                    std::find_if(c.bindings.begin(), c.bindings.end(), [&](const AnimBinding& b) {
                        return b.path == path && b.property == out_t.curve.property;
                    });
                // Two tracks on one binding would overwrite each other in EvaluatePose, where the
                // last one would win. A binding not yet in the list cannot have a track, so the
                // test is skipped for it.
                for (const AnimTrack& other : out.tracks) {
                    if (it != c.bindings.end() && other.binding == it - c.bindings.begin()) {
                        Scope k(ctx, "property");
                        return ctx.Fail(
                            "one track per object and property, but this state "
                            "already animates the " +
                            std::string(TrackPropertyName(out_t.curve.property)) + " of " +
                            (path.empty() ? "its object" : Quoted(path)));
                    }
                }
                if (it == c.bindings.end()) {
                    c.bindings.push_back({path, out_t.curve.property});
                    // push_back may move the storage of the vector, which makes the old iterator
                    // invalid, so it is taken again before the index is worked out.
                    it = c.bindings.end() - 1;
                }
                out_t.binding = static_cast<int>(it - c.bindings.begin());
                out.tracks.push_back(std::move(out_t));
            }
        }
        c.states.push_back(std::move(out));
    }
    return true;
}

// Runs last, because it looks up names in the finished parameters and states. It also takes the
// document itself, as the records do not show whether a key was written or left out.
bool BuildTransitions(const ControllerDef& def, const nlohmann::json& doc, AnimatorController& c,
                      ReadContext& ctx) {
    Scope list(ctx, "transitions");
    for (size_t i = 0; i < def.transitions.size(); ++i) {
        const TransDef& d = def.transitions[i];
        const nlohmann::json& raw = doc["transitions"][i];
        Scope item(ctx, std::to_string(i));
        AnimTransition t;
        {
            Scope k(ctx, "from");
            if (d.from == "any") {
                // -1 marks an any-state transition. An unknown state name gives -1 too, so it has
                // to fail right here and not be mistaken for one.
                t.from = -1;
            } else if ((t.from = c.FindState(d.from)) < 0) {
                return ctx.Fail("a state name or \"any\", but there is no state " + Quoted(d.from));
            }
        }
        {
            Scope k(ctx, "to");
            if ((t.to = c.FindState(d.to)) < 0)
                return ctx.Fail("a state name, but there is no state " + Quoted(d.to));
        }
        // Asking for the key lets a written -1 be refused, where the record alone would take it
        // for no exit time.
        if (raw.contains("exitTime")) {
            Scope k(ctx, "exitTime");
            if (d.exitTime < 0.f) return ctx.Fail("an exit time of at least 0 (normalized)");
            t.exitTime = d.exitTime;
        }
        if (d.duration < 0.f) {
            Scope k(ctx, "duration");
            return ctx.Fail("a duration of at least 0 seconds");
        }
        if (d.offset < 0.f || d.offset > 1.f) {
            Scope k(ctx, "offset");
            return ctx.Fail("an offset between 0 and 1 (normalized)");
        }
        t.duration = d.duration;
        t.offset = d.offset;
        t.canTransitionToSelf = d.canTransitionToSelf;
        {
            Scope conds(ctx, "conditions");
            for (size_t k = 0; k < d.conditions.size(); ++k) {
                const CondDef& cd = d.conditions[k];
                Scope ci(ctx, std::to_string(k));
                AnimCondition cond;
                cond.threshold = cd.threshold;
                {
                    Scope p(ctx, "parameter");
                    if ((cond.parameter = c.FindParameter(cd.parameter)) < 0)
                        return ctx.Fail("a parameter name, but there is no parameter " +
                                        Quoted(cd.parameter));
                }
                const AnimParamType type = c.parameters[cond.parameter].type;
                Scope m(ctx, "mode");
                // The order matters: ModeFits is asked only once ParseMode has filled the mode. An
                // unknown mode and one that does not suit the type get the same message, which
                // lists the modes that do.
                if (!ParseMode(cd.mode, &cond.mode) || !ModeFits(cond.mode, type))
                    return ctx.Fail(std::string(ModesFor(type)) + " for the " +
                                    AnimParamTypeName(type) + " parameter " + Quoted(cd.parameter) +
                                    ", got \"" + cd.mode + "\"");
                t.conditions.push_back(cond);
            }
        }
        // With neither, ConditionsHold would be true for the empty list, and the Animator would
        // leave the state as soon as it entered it.
        if (t.conditions.empty() && !t.HasExitTime())
            return ctx.Fail("at least one condition (or an exit time) for the transition");
        // Taken before the push, when the size equals the index the new transition will get.
        const int index = static_cast<int>(c.transitions.size());
        // A transition is listed either for any state or for the one it starts from. Both lists
        // keep the order of the file, and that is the order in which the Animator tries them.
        if (t.from < 0)
            c.anyStateTransitions.push_back(index);
        else
            c.states[t.from].transitions.push_back(index);
        c.transitions.push_back(std::move(t));
    }
    return true;
}

// A static inside a function is made on first use, so code that runs during the start of the
// program can load a controller whatever the order in which files are initialised.
NamedAssetCache<AnimatorController>& Cache() {
    static NamedAssetCache<AnimatorController> cache("anim", "animator controller",
                                                     &AnimatorController::Parse);
    return cache;
}

}  // namespace

// ParseParamType accepts just these words, so changing one changes the file format along with the
// messages.
const char* AnimParamTypeName(AnimParamType t) {
    switch (t) {
        case AnimParamType::Trigger:
            return "trigger";
        case AnimParamType::Bool:
            return "bool";
        case AnimParamType::Float:
            return "float";
        case AnimParamType::Int:
            return "int";
    }
    return "";
}

// Gives the first match or -1. The builders test for -1 to report unknown names and to find out
// that a name is still free.
int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

bool IsPlainAssetName(std::string_view name) {
    return Assets::IsPlainName(name);
}

// Integers are tested before numbers in general, because is_number is true for them as well: 2
// becomes an int and 2.0 a float. Null gives an empty Value, the case of a call without an
// argument. Arrays and objects are refused.
bool ReadArgument(const nlohmann::json& j, Value& out, ReadContext& ctx) {
    if (j.is_null())
        out = Value();
    else if (j.is_boolean())
        out = Value(j.get<bool>());
    else if (j.is_number_integer()) {
        int v = 0;
        if (!FieldCodec<int>::Read(j, v, ctx)) return false;
        out = Value(v);
    } else if (j.is_number()) {
        float v = 0;
        if (!FieldCodec<float>::Read(j, v, ctx)) return false;
        out = Value(v);
    } else if (j.is_string())
        out = Value(j.get<std::string>());
    else
        return ctx.Fail("an argument that is a number, a string, true or false, or null, got " +
                        j.dump());
    return true;
}

// Gives an empty string when the call fits and otherwise the text of the problem. The same test
// serves the project checks and the first firing of an event in play, so both judge a call alike.
std::string CheckCall(const Object* target, const std::string& op, const std::string& component,
                      const Value& arg) {
    ArgKind kind = ArgKind::None;
    if (!Registry::HasOperation(target, op, &kind, component))
        return "no component of '" + target->Path() + "' has '" + op + "'" +
               (component.empty() ? "" : " on a " + component);
    const ArgKind given = arg.Kind();
    // An int may be given for a float, because a whole number in JSON is read as an int: an
    // argument of 2 suits an operation that takes a float. The reverse is a problem, as is an
    // argument given to an operation that takes none.
    if (given == kind || (kind == ArgKind::Float && given == ArgKind::Int)) return {};
    return "'" + op + "' takes " + ArgKindName(kind) + ", but it is given " + ArgKindName(given);
}

// Gives null on failure, with the reason in error if the caller passed one. A controller that is
// only partly built is never handed out.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text,
                                                              const std::string& file,
                                                              std::string* error) {
    nlohmann::json doc;
    if (!ParseJson(text, file, &doc, error)) return nullptr;
    ReadContext ctx;
    ctx.file = file;
    ControllerDef def;
    auto c = std::make_shared<AnimatorController>();
    c->file = file;
    // The chain stops at the first step that fails, so no builder works on the results of a failed
    // one and ctx.error holds the message of that step.
    bool ok = FieldCodec<ControllerDef>::Read(doc, def, ctx) && BuildParameters(def, *c, ctx) &&
              BuildStates(def, *c, ctx) && BuildTransitions(def, doc, *c, ctx);
    if (ok) {
        if (def.defaultState.empty()) {
            // Without a name the first state in the file is the default; BuildStates has made sure
            // there is one.
            c->defaultState = 0;
        } else if ((c->defaultState = c->FindState(def.defaultState)) < 0) {
            ReadContext::Scope k(ctx, "defaultState");
            ok = ctx.Fail("a state name, but there is no state " + Quoted(def.defaultState));
        }
        c->writeDefaults = def.writeDefaults;
    }
    if (!ok) {
        if (error) *error = ctx.error;
        return nullptr;
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name,
                                                                   std::string* error) {
    return Cache().Load(name, error);
}

void AnimatorController::Provide(std::string name, std::shared_ptr<AnimatorController> controller) {
    Cache().Provide(std::move(name), std::move(controller));
}

void AnimatorController::ClearCache() {
    Cache().Clear();
}

bool FieldCodec<ControllerRef>::Read(const nlohmann::json& j, ControllerRef& out,
                                     ReadContext& ctx) {
    // Null and an empty name both mean no controller, which is valid: the reference is cleared and
    // the Animator stays idle.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        out = {};
        return true;
    }
    if (!j.is_string()) return ctx.Fail(std::string(Expected()) + ", got " + j.dump());
    out.name = j.get<std::string>();
    std::string err;
    out.asset = AnimatorController::Load(out.name, &err);
    if (out.asset) return true;
    // rfind from position 0 tests only the beginning of the text. Such errors concern the name, so
    // they are reported at the scene field. The test depends on the wording of the load error; a
    // text that begins otherwise is treated as a fault inside the controller file.
    if (err.rfind("no animator", 0) == 0 || err.rfind("bad animator", 0) == 0)
        return ctx.Fail("the name of an animator controller in assets/anim/, but there is " + err);
    // The controller file itself is broken: its own message says where.
    if (ctx.error.empty()) ctx.error = err;
    return false;
}

}  // namespace platform
