/*
 * Reads keyed transform values from JSON, samples them and writes the result to a Transform. Each
 * key is parsed on its own, ValidateKeys then checks the list as a whole, and Sample relies on the
 * time order which that check establishes. ApplyTrackValue picks the setter that matches the
 * property.
 */
#include "platform/anim/TransformCurve.h"

#include <algorithm>

#include "platform/scene/Transform.h"

namespace platform {

const char* TrackPropertyName(TrackProperty p) {
    switch (p) {
        case TrackProperty::Position:
            return "position";
        case TrackProperty::Rotation:
            return "rotation";
        case TrackProperty::Scale:
            return "scale";
    }
    return "";
}

// Compares against TrackPropertyName, so the spellings are kept in one place. `out` is untouched
// on failure.
bool ParseTrackProperty(std::string_view s, TrackProperty* out) {
    for (TrackProperty p :
         {TrackProperty::Position, TrackProperty::Rotation, TrackProperty::Scale}) {
        if (s == TrackPropertyName(p)) {
            *out = p;
            return true;
        }
    }
    return false;
}

bool FieldCodec<TrackKey>::Read(const nlohmann::json& j, TrackKey& out, ReadContext& ctx) {
    const nlohmann::json* time = nullptr;
    const nlohmann::json* value = nullptr;
    if (j.is_array() && j.size() == 2) {
        time = &j[0];
        value = &j[1];
    } else if (j.is_object() && j.size() == 2 && j.contains("time") && j.contains("value")) {
        time = &j["time"];
        value = &j["value"];
    } else {
        std::string what = Expected();
        what += " or {\"time\": t, \"value\": [x, y, z]}, got ";
        what += j.dump();
        return ctx.Fail(what);
    }
    {
        ReadContext::Scope s(ctx, j.is_array() ? "0" : "time");
        if (!FieldCodec<float>::Read(*time, out.time, ctx)) return false;
    }
    ReadContext::Scope s(ctx, j.is_array() ? "1" : "value");
    return FieldCodec<vec3>::Read(*value, out.value, ctx);
}

vec3 TransformCurve::Sample(float time) const {
    if (keys.empty()) return vec3(0.f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. The range checks above guarantee that it exists and
    // has a key before it. Among inner keys with equal times the last one becomes `a`, so a jump
    // shows its new value at that very time.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const TrackKey& k) { return t < k.time; });
    const TrackKey& b = *it;
    const TrackKey& a = *(it - 1);
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    // Keys at 1 and 3 with x of 10 and 20, sampled at 1.5, give f = 0.5 / 2 = 0.25 and x = 12.5.
    const float f = (time - a.time) / span;
    return a.value + (b.value - a.value) * f;
}

bool ValidateKeys(const std::vector<TrackKey>& keys, ReadContext& ctx) {
    if (keys.empty()) return ctx.Fail("at least one key [time, [x, y, z]]");
    for (size_t i = 0; i < keys.size(); ++i) {
        ReadContext::Scope s(ctx, std::to_string(i));
        if (keys[i].time < 0.f) return ctx.Fail("a key time of at least 0");
        // The comparison is strict so that two keys may share a time.
        if (i > 0 && keys[i].time < keys[i - 1].time)
            return ctx.Fail("keys in time order (this key comes before the one above it)");
    }
    return true;
}

void ApplyTrackValue(Transform& t, TrackProperty p, const vec3& value) {
    switch (p) {
        case TrackProperty::Position:
            t.SetLocalPosition(value);
            break;
        case TrackProperty::Rotation:
            t.SetLocalEulerAngles(value);
            break;
        case TrackProperty::Scale:
            t.SetLocalScale(value);
            break;
    }
}

}  // namespace platform
