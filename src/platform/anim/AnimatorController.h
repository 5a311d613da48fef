#pragma once
// An animator controller: the parameters, states and transitions that an Animator runs. It
// is a JSON asset in assets/anim/<name>.json (format: docs/animation-format.md), parsed once
// and shared by every animator that names it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/TransformCurve.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Value.h"

namespace platform {

enum class AnimParamType { Trigger, Bool, Float, Int };
const char* AnimParamTypeName(AnimParamType t);

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    bool defaultBool = false;
    float defaultFloat = 0.f;
    int defaultInt = 0;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    float exitTime = -1.f;             // normalized time of the source state; below 0: none
    float duration = 0.f;              // seconds of blending into the destination
    float offset = 0.f;                // normalized time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
    bool HasExitTime() const { return exitTime >= 0.f; }
};

// An operation called by name on the components of the animator's object when the state's
// time passes `time` (seconds).
struct AnimEvent {
    float time = 0.f;
    std::string op;
    std::string component;  // only components of this type, when set
    Value arg;
};

// One keyed property of one object: `binding` indexes AnimatorController::bindings.
struct AnimTrack {
    int binding = 0;
    TransformCurve curve;
};

struct AnimState {
    std::string name;
    float length = 1.f;  // seconds
    bool loop = false;
    float speed = 1.f;
    int speedParameter = -1;        // a float parameter multiplying the speed
    std::vector<AnimEvent> events;  // ordered by time
    std::vector<AnimTrack> tracks;
    std::vector<int> transitions;  // indices of the transitions leaving this state
};

// An object (path below the animator's object, "" for the object itself) and a property.
struct AnimBinding {
    std::string path;
    TrackProperty property = TrackProperty::Position;
};

class AnimatorController {
public:
    std::string name;
    std::string file;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;  // in file order
    std::vector<int> anyStateTransitions;     // indices of those from any state
    std::vector<AnimBinding> bindings;        // every (object, property) a state animates
    int defaultState = 0;
    // States without a track for a bound property put it back to its value at binding time.
    bool writeDefaults = true;

    int FindParameter(std::string_view n) const;
    int FindState(std::string_view n) const;

    // assets/anim/<name>.json, parsed once and shared. nullptr with a message when the file is
    // missing ("no animator controller named ...") or broken ("<file>: <json path>: expected ...").
    static std::shared_ptr<const AnimatorController> Load(std::string_view name,
                                                          std::string* error);
    // Parses controller JSON text; `file` names it in messages.
    static std::shared_ptr<AnimatorController> Parse(const std::string& text,
                                                     const std::string& file, std::string* error);
    // Makes a controller built in code loadable under `name` (tools, tests).
    static void Provide(std::string name, std::shared_ptr<AnimatorController> controller);
    static void ClearCache();
};

// A scene field naming a controller asset; the scene does not load when it is missing or bad.
struct ControllerRef {
    std::string name;
    std::shared_ptr<const AnimatorController> asset;
    explicit operator bool() const { return static_cast<bool>(asset); }
};
template <>
struct FieldCodec<ControllerRef> {
    static bool Read(const nlohmann::json& j, ControllerRef& out, ReadContext& ctx);
    static const char* Expected() { return "an animator controller name or null"; }
};

// Shared by the asset loaders of this folder: a plain relative name without "..".
bool IsPlainAssetName(std::string_view name);
// An event or signal argument from JSON: null, a bool, a number or a string.
bool ReadArgument(const nlohmann::json& j, Value& out, ReadContext& ctx);
// Checks once per call site that `target` has the operation and that `arg` fits it; the
// message (empty when all is well) says what is wrong.
std::string CheckCall(const Object* target, const std::string& op, const std::string& component,
                      const Value& arg);

}  // namespace platform
