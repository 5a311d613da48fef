#pragma once
// A component with a field of every kind scene data can set and an operation for every kind
// of argument, so the scene fuzzer reaches each field reader and action list check, with or
// without the engine's own components.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Record.h"

namespace fuzz {

enum class FuzzMode { Idle = 0, Walk = 1, Run = 5 };

struct FuzzStats {
    int hp = 10;
    float speed = 1.f;
    std::vector<std::string> tags;
    static void Reflect(platform::RecordBuilder<FuzzStats>& r) {
        r.Field("hp", &FuzzStats::hp)
            .Field("speed", &FuzzStats::speed)
            .Field("tags", &FuzzStats::tags);
    }
};

class FuzzProbeBase : public platform::Component {
public:
    int baseValue = 0;
    void BaseOp() {}
};

class FuzzProbe : public FuzzProbeBase {
public:
    std::string label;
    int count = 0;
    float speed = 0.f;
    bool flag = false;
    double precise = 0.0;
    platform::vec2 size{0};
    platform::vec3 offset{0};
    platform::vec4 extra{0};
    platform::quat turn{1, 0, 0, 0};
    platform::Color tint;
    FuzzMode mode = FuzzMode::Idle;
    platform::Ref<platform::Object> target;
    platform::Ref<FuzzProbe> other;
    platform::TemplateRef spawn;
    platform::ActionList onPing;
    std::vector<int> numbers;
    std::vector<platform::Ref<platform::Object>> targets;
    FuzzStats stats;
    std::vector<FuzzStats> waves;
    platform::Value arg;
    nlohmann::json raw;

    void Ping() {}
    void SetCount(int) {}
    void SetSpeed(float) {}
    void SetLabel(std::string) {}
    void SetFlag(bool) {}
    void SetTarget(platform::Object*) {}
};

}  // namespace fuzz
