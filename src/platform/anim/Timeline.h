#pragma once
// A timeline for authored cut-scenes: activation, transform and signal tracks over a
// duration. JSON asset in assets/timelines/<name>.json (format: docs/animation-format.md),
// parsed once and shared. Object paths resolve when played, relative to the director's object
// first and then from the scene root.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/TransformCurve.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Value.h"

namespace platform {

// What an activation track leaves behind when its director stops.
enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct ActivationClip {
    float start = 0.f;
    float end = 0.f;
};
// A clip is written [start, end] or {"start": s, "end": e}.
template <>
struct FieldCodec<ActivationClip> {
    static bool Read(const nlohmann::json& j, ActivationClip& out, ReadContext& ctx);
    static const char* Expected() { return "a clip [start, end] in seconds"; }
};

struct ActivationTrack {
    int target = 0;  // index into TimelineAsset::targets
    std::vector<ActivationClip> clips;
    PostPlayback postPlayback = PostPlayback::LeaveAsIs;
    // Active at `time`: inside a clip [start, end), or at the very end for a clip that lasts
    // to the end of the timeline.
    bool ActiveAt(double time, double duration) const;
};

struct TimelineTransformTrack {
    int target = 0;
    TransformCurve curve;
};

// An operation called on the target's components when the timeline passes `time`.
struct TimelineSignal {
    float time = 0.f;
    int target = 0;
    std::string component;
    std::string op;
    Value arg;
};

class TimelineAsset {
public:
    std::string name;
    std::string file;
    double duration = 0.0;
    std::vector<std::string> targets;  // object paths, each once
    std::vector<ActivationTrack> activations;
    std::vector<TimelineTransformTrack> transforms;
    std::vector<TimelineSignal> signals;  // ordered by time

    static std::shared_ptr<const TimelineAsset> Load(std::string_view name, std::string* error);
    static std::shared_ptr<TimelineAsset> Parse(const std::string& text, const std::string& file,
                                                std::string* error);
    static void Provide(std::string name, std::shared_ptr<TimelineAsset> timeline);
    static void ClearCache();
};

// A scene field naming a timeline asset; the scene does not load when it is missing or bad.
struct TimelineRef {
    std::string name;
    std::shared_ptr<const TimelineAsset> asset;
    explicit operator bool() const { return static_cast<bool>(asset); }
};
template <>
struct FieldCodec<TimelineRef> {
    static bool Read(const nlohmann::json& j, TimelineRef& out, ReadContext& ctx);
    static const char* Expected() { return "a timeline name or null"; }
};

}  // namespace platform
