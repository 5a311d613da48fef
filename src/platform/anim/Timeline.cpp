/*
 * Turns a timeline's JSON text into a TimelineAsset and hands out shared instances by name. Parse
 * passes the document to Build, which reads each track into a plain definition struct, checks it
 * and appends the result to the asset's lists, turning object paths into indices on the way. The
 * first problem ends the parse, and nested scopes in the ReadContext record where it was. Load,
 * Provide and ClearCache work on a single cache, and a scene's TimelineRef field gets its asset
 * through Load.
 */
#include "platform/anim/Timeline.h"

#include <algorithm>
#include <map>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Record.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/Assets.h"
#include "platform/storage/NamedAssetCache.h"

namespace platform {

// Checks the shape alone: two elements, or exactly the two named keys, so an extra key is refused.
// Whether start lies before end is checked in Build.
bool FieldCodec<ActivationClip>::Read(const nlohmann::json& j, ActivationClip& out,
                                      ReadContext& ctx) {
    const bool pair = j.is_array() && j.size() == 2;
    const bool object = j.is_object() && j.size() == 2 && j.contains("start") && j.contains("end");
    if (!pair && !object) return ctx.Fail(std::string(Expected()) + ", got " + j.dump());
    {
        // The inner block closes this scope before the next one opens; otherwise a bad end value
        // would be reported below "start".
        ReadContext::Scope s(ctx, pair ? "0" : "start");
        if (!FieldCodec<float>::Read(pair ? j[0] : j["start"], out.start, ctx)) return false;
    }
    ReadContext::Scope s(ctx, pair ? "1" : "end");
    return FieldCodec<float>::Read(pair ? j[1] : j["end"], out.end, ctx);
}

namespace {

using Scope = ReadContext::Scope;

struct ActivationDef {
    std::string type, target, postPlayback;
    std::vector<ActivationClip> clips;
    static void Reflect(RecordBuilder<ActivationDef>& r) {
        r.Field("type", &ActivationDef::type)
            .Field("target", &ActivationDef::target)
            .Field("clips", &ActivationDef::clips)
            .Field("postPlayback", &ActivationDef::postPlayback);
    }
};
struct TransformDef {
    std::string type, target, property;
    std::vector<TrackKey> keys;
    static void Reflect(RecordBuilder<TransformDef>& r) {
        r.Field("type", &TransformDef::type)
            .Field("target", &TransformDef::target)
            .Field("property", &TransformDef::property)
            .Field("keys", &TransformDef::keys);
    }
};
struct SignalDef {
    // The negative default makes an omitted time fail the check in Build, while an explicit 0
    // passes.
    float time = -1.f;
    std::string call, component, target;
    nlohmann::json arg;
    static void Reflect(RecordBuilder<SignalDef>& r) {
        r.Field("time", &SignalDef::time)
            .Field("call", &SignalDef::call)
            .Field("component", &SignalDef::component)
            .Field("target", &SignalDef::target)
            .Field("arg", &SignalDef::arg);
    }
};
struct SignalTrackDef {
    std::string type, target;
    std::vector<SignalDef> signals;
    static void Reflect(RecordBuilder<SignalTrackDef>& r) {
        r.Field("type", &SignalTrackDef::type)
            .Field("target", &SignalTrackDef::target)
            .Field("signals", &SignalTrackDef::signals);
    }
};

bool ParsePostPlayback(std::string_view s, PostPlayback* out) {
    static const std::pair<const char*, PostPlayback> kNames[] = {
        {"leaveAsIs", PostPlayback::LeaveAsIs},
        {"active", PostPlayback::Active},
        {"inactive", PostPlayback::Inactive},
        {"revert", PostPlayback::Revert}};
    for (auto& [n, v] : kNames) {
        if (s == n) {
            *out = v;
            return true;
        }
    }
    return false;
}

// Returns the index of a path, adding it on first use. "." and "" are the same target, so they are
// folded together first. Entries are only appended, which keeps earlier indices valid. For example
// "Door", ".", "Door", "" gives 0, 1, 0, 1 and two targets.
int TargetIndex(TimelineAsset& t, std::string path) {
    if (path == ".") path.clear();
    for (size_t i = 0; i < t.targets.size(); ++i)
        if (t.targets[i] == path) return static_cast<int>(i);
    t.targets.push_back(std::move(path));
    return static_cast<int>(t.targets.size() - 1);
}

// Fills `t` as it goes, so after a false return it may hold a partial timeline and must be thrown
// away, as Parse does.
bool Build(const nlohmann::json& doc, TimelineAsset& t, ReadContext& ctx) {
    if (!doc.is_object()) return ctx.Fail("an object {\"duration\": seconds, \"tracks\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "duration" && it.key() != "tracks") {
            Scope k(ctx, it.key());
            return ctx.Fail("one of duration, tracks (unknown key)");
        }
    }
    double latest = 0.0;
    if (doc.contains("tracks")) {
        const nlohmann::json& tracks = doc["tracks"];
        Scope list(ctx, "tracks");
        if (!tracks.is_array()) return ctx.Fail("an array of tracks");
        for (size_t i = 0; i < tracks.size(); ++i) {
            Scope item(ctx, std::to_string(i));
            const nlohmann::json& tj = tracks[i];
            // A track without a string "type", even one that is no object, gives "" here and ends
            // in the error of the last branch.
            const std::string type = tj.is_object() && tj.contains("type") && tj["type"].is_string()
                                         ? tj["type"].get<std::string>()
                                         : "";
            if (type == "activation") {
                ActivationDef d;
                if (!FieldCodec<ActivationDef>::Read(tj, d, ctx)) return false;
                ActivationTrack a;
                a.target = TargetIndex(t, d.target);
                if (!d.postPlayback.empty() &&
                    !ParsePostPlayback(d.postPlayback, &a.postPlayback)) {
                    Scope k(ctx, "postPlayback");
                    return ctx.Fail("one of leaveAsIs, active, inactive, revert, got \"" +
                                    d.postPlayback + "\"");
                }
                Scope clips(ctx, "clips");
                if (d.clips.empty()) return ctx.Fail("at least one clip [start, end]");
                for (size_t c = 0; c < d.clips.size(); ++c) {
                    Scope ci(ctx, std::to_string(c));
                    // An empty clip such as [3, 3] is refused, since its half-open range holds no
                    // time. Clips may overlap and come in any order, because ActiveAt searches the
                    // list without relying on either.
                    if (d.clips[c].start < 0.f || d.clips[c].end <= d.clips[c].start)
                        return ctx.Fail("a clip [start, end] with 0 <= start < end");
                    latest = std::max(latest, static_cast<double>(d.clips[c].end));
                }
                a.clips = d.clips;
                t.activations.push_back(std::move(a));
            } else if (type == "transform") {
                TransformDef d;
                if (!FieldCodec<TransformDef>::Read(tj, d, ctx)) return false;
                TimelineTransformTrack tr;
                tr.target = TargetIndex(t, d.target);
                {
                    Scope k(ctx, "property");
                    if (!ParseTrackProperty(d.property, &tr.curve.property))
                        return ctx.Fail("one of position, rotation, scale, got \"" + d.property +
                                        "\"");
                }
                {
                    Scope k(ctx, "keys");
                    // Must run before EndTime below, which takes the last key's time: that is sure
                    // to be the latest once the order is checked.
                    if (!ValidateKeys(d.keys, ctx)) return false;
                }
                tr.curve.keys = d.keys;
                latest = std::max(latest, static_cast<double>(tr.curve.EndTime()));
                t.transforms.push_back(std::move(tr));
            } else if (type == "signal") {
                SignalTrackDef d;
                if (!FieldCodec<SignalTrackDef>::Read(tj, d, ctx)) return false;
                Scope list2(ctx, "signals");
                for (size_t s = 0; s < d.signals.size(); ++s) {
                    Scope si(ctx, std::to_string(s));
                    const SignalDef& sd = d.signals[s];
                    TimelineSignal sig;
                    if (sd.time < 0.f) {
                        Scope k(ctx, "time");
                        return ctx.Fail("a \"time\" of at least 0 seconds");
                    }
                    if (sd.call.empty()) {
                        Scope k(ctx, "call");
                        return ctx.Fail("the name of the operation to call");
                    }
                    {
                        Scope k(ctx, "arg");
                        if (!ReadArgument(sd.arg, sig.arg, ctx)) return false;
                    }
                    sig.time = sd.time;
                    sig.op = sd.call;
                    sig.component = sd.component;
                    // Looks for the key in the JSON because the string alone can't tell an omitted
                    // target from "", which names the director's object. An omitted one falls back
                    // to the track's target; an explicit "" overrides it.
                    const bool own = tj["signals"][s].contains("target");
                    sig.target = TargetIndex(t, own ? sd.target : d.target);
                    latest = std::max(latest, static_cast<double>(sig.time));
                    t.signals.push_back(std::move(sig));
                }
            } else {
                Scope k(ctx, "type");
                return ctx.Fail("a track type: activation, transform or signal");
            }
        }
    }
    // Signals from separate tracks end up in one list. The stable sort keeps those with equal
    // times in document order, across tracks as well.
    std::stable_sort(
        t.signals.begin(), t.signals.end(),
        [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
    if (doc.contains("duration")) {
        Scope k(ctx, "duration");
        float d = 0.f;
        if (!FieldCodec<float>::Read(doc["duration"], d, ctx)) return false;
        if (d < 0.f) return ctx.Fail("a duration of at least 0 seconds");
        t.duration = d;
        // A signal beyond an explicit duration is an error, whereas clips and keys may run past
        // it. The list is already sorted, so the message gives the earliest offender.
        for (size_t i = 0; i < t.signals.size(); ++i)
            if (t.signals[i].time > d + 1e-6f)
                return ctx.Fail("a duration that covers every signal, but one is at " +
                                std::to_string(t.signals[i].time) + " s");
    } else {
        // With a clip ending at 4, a last key at 6 and a signal at 5, the length is 6. No tracks
        // gives 0.
        t.duration = latest;
    }
    return true;
}

NamedAssetCache<TimelineAsset>& Cache() {
    static NamedAssetCache<TimelineAsset> cache("timelines", "timeline", &TimelineAsset::Parse);
    return cache;
}

}  // namespace

// With a duration of 5, a clip [2, 5] is active at 4.9 by the first test. At 5 that test fails
// because the end is exclusive, and the second one keeps the object active. A clip [2, 4] fails
// both at 5.
bool ActivationTrack::ActiveAt(double time, double duration) const {
    for (const ActivationClip& c : clips) {
        if (time >= c.start && time < c.end) return true;
        if (time >= duration && c.end >= duration && time >= c.start) return true;
    }
    return false;
}

// Records the file but leaves `name` unset. `error` may be null for a failure in Build; the null
// return reports it either way.
std::shared_ptr<TimelineAsset> TimelineAsset::Parse(const std::string& text,
                                                    const std::string& file, std::string* error) {
    nlohmann::json doc;
    if (!ParseJson(text, file, &doc, error)) return nullptr;
    ReadContext ctx;
    ctx.file = file;
    auto t = std::make_shared<TimelineAsset>();
    t->file = file;
    if (!Build(doc, *t, ctx)) {
        if (error) *error = ctx.error;
        return nullptr;
    }
    return t;
}

std::shared_ptr<const TimelineAsset> TimelineAsset::Load(std::string_view name,
                                                         std::string* error) {
    return Cache().Load(name, error);
}

void TimelineAsset::Provide(std::string name, std::shared_ptr<TimelineAsset> timeline) {
    Cache().Provide(std::move(name), std::move(timeline));
}

// Timelines still held by a TimelineRef or a director stay alive through their shared pointers.
void TimelineAsset::ClearCache() {
    Cache().Clear();
}

// null and "" both clear the reference and succeed. A name that fails to load leaves `out` with
// that name and no asset.
bool FieldCodec<TimelineRef>::Read(const nlohmann::json& j, TimelineRef& out, ReadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        out = {};
        return true;
    }
    if (!j.is_string()) return ctx.Fail(std::string(Expected()) + ", got " + j.dump());
    out.name = j.get<std::string>();
    std::string err;
    out.asset = TimelineAsset::Load(out.name, &err);
    if (out.asset) return true;
    // rfind at position 0 is a prefix test. These two messages complete the sentence built here;
    // others are passed on unchanged, and only when no error is recorded yet, so the first one
    // stays.
    if (err.rfind("no timeline", 0) == 0 || err.rfind("bad timeline", 0) == 0)
        return ctx.Fail("the name of a timeline in assets/timelines/, but there is " + err);
    if (ctx.error.empty()) ctx.error = err;
    return false;
}

}  // namespace platform
