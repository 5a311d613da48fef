#pragma once
// Components for the engine core's tests: they write every hook they receive to one shared
// journal ("a.Awake"), so a test can read the order in which the engine called them.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Record.h"
#include "platform/scene/World.h"

namespace coretest {

// The hooks received so far, in order.
struct Journal {
    static std::vector<std::string>& Lines();
    static void Clear() { Lines().clear(); }
    static void Add(std::string line) { Lines().push_back(std::move(line)); }
    // The lines joined with ' ', keeping only those that contain `filter`.
    static std::string Text(const std::string& filter = "");
};

enum class ProbeMode { Idle = 0, Walk = 1, Run = 5 };

struct ProbeStats {
    int hp = 10;
    float speed = 1.f;
    std::vector<std::string> tags;
    static void Reflect(platform::RecordBuilder<ProbeStats>& r) {
        r.Field("hp", &ProbeStats::hp)
            .Field("speed", &ProbeStats::speed)
            .Field("tags", &ProbeStats::tags);
    }
};

// The base part of CoreProbe: fields and operations registered once, inherited by the probe.
class CoreProbeBase : public platform::Component {
public:
    int baseValue = 0;
    int baseCalls = 0;
    void BaseOp() { ++baseCalls; }
};

// Writes "<label>.<Hook>" to the journal for every hook; hooks may run a test's callback.
class CoreProbe : public CoreProbeBase {
public:
    // The label of the next probe made (hooks may run inside AddComponent, before a test
    // could set the label on the new probe).
    static inline std::string nextLabel;
    CoreProbe() {
        if (!nextLabel.empty()) label = std::exchange(nextLabel, {});
    }
    // Adds a probe with this label to the object.
    static CoreProbe* On(platform::Object* o, const std::string& label) {
        nextLabel = label;
        return o->AddComponent<CoreProbe>();
    }

    std::string label = "p";
    int count = 0;
    float speed = 0.f;
    bool flag = false;
    double precise = 0.0;
    platform::vec2 size{0};
    platform::vec3 offset{0};
    platform::vec4 extra{0};
    platform::quat turn{1, 0, 0, 0};
    platform::Color tint;
    ProbeMode mode = ProbeMode::Idle;
    platform::Ref<platform::Object> target;
    platform::Ref<CoreProbe> other;
    platform::TemplateRef spawn;
    platform::ActionList onPing;
    std::vector<int> numbers;
    std::vector<platform::Ref<platform::Object>> targets;
    ProbeStats stats;
    platform::Value arg;
    nlohmann::json raw;

    bool logFrames = false;  // also journal Update/LateUpdate/FixedUpdate
    int updates = 0, lates = 0, fixeds = 0, pings = 0;
    std::string lastString;
    platform::Object* lastObject = nullptr;

    std::function<void(CoreProbe&)> onAwake, onEnable, onStart, onUpdate, onLate, onDisable,
        onDestroy;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Operations callable by name.
    void Ping() { ++pings; }
    void SetCount(int v) { count = v; }
    void SetSpeed(float v) { speed = v; }
    void SetLabel(std::string s) { lastString = std::move(s); }
    void SetFlag(bool b) { flag = b; }
    void SetTarget(platform::Object* o) { lastObject = o; }
    void FirePing() { onPing.Invoke(); }
};

// A component with no frame hooks at all.
class CoreQuiet : public platform::Component {
public:
    int value = 0;
};

// A component whose only frame hook is Update (for the frame-dispatch checks).
class CoreCounter : public platform::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

}  // namespace coretest
