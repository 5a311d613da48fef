#pragma once
// Keyed transform values shared by animator states and timelines: one property (local
// position, rotation as Euler degrees, or scale) of one object, linear between keys.
#include <string_view>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Math.h"

namespace platform {

class Transform;

enum class TrackProperty { Position, Rotation, Scale };
const char* TrackPropertyName(TrackProperty p);
// "position", "rotation" or "scale"; false for anything else.
bool ParseTrackProperty(std::string_view s, TrackProperty* out);

struct TrackKey {
    float time = 0.f;
    vec3 value{0.f};
};
// A key is written [time, [x, y, z]] or {"time": t, "value": [x, y, z]}.
template <>
struct FieldCodec<TrackKey> {
    static bool Read(const nlohmann::json& j, TrackKey& out, ReadContext& ctx);
    static const char* Expected() { return "a key [time, [x, y, z]]"; }
};

struct TransformCurve {
    TrackProperty property = TrackProperty::Position;
    // Ordered by time; equal times make a jump. Held before the first and after the last key.
    std::vector<TrackKey> keys;

    vec3 Sample(float time) const;
    float EndTime() const { return keys.empty() ? 0.f : keys.back().time; }
};

// Checks that `keys` is not empty and its times are at least 0 and never go back; the
// context's path points at the key list.
bool ValidateKeys(const std::vector<TrackKey>& keys, ReadContext& ctx);

// Writes a sampled value into a transform's local placement.
void ApplyTrackValue(Transform& t, TrackProperty p, const vec3& value);

}  // namespace platform
