#pragma once
// A route flattened to vertices at (nearly) even spacing along its length. A distance along
// the route maps straight to a vertex pair, so something placed at `speed × time` moves at a
// constant speed, whatever the spacing of the control points.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/tween/CurvePath.h"

namespace platform {

// What a fraction outside [0, 1] of a route means.
enum class EndOfPathInstruction : uint8_t {
    Loop = 0,     // start again from the beginning
    Reverse = 1,  // come back along the route, then go out again
    Stop = 2,     // stay at the end (or at the start before it)
};

// A fraction t = distance / length under an end-of-path instruction, in [0, 1].
float ApplyEndOfPath(float t, EndOfPathInstruction instruction);

class VertexPath {
public:
    // Builds the curve through `points` (world positions) with vertices `spacing` apart.
    void Build(std::span<const vec3> points, PathType type, bool closed, float spacing);
    void Clear();

    bool Empty() const { return vertices_.empty(); }
    bool Closed() const { return closed_; }
    float Length() const { return length_; }
    // Distance between neighbouring vertices (nearly the same for all of them).
    float Step() const { return step_; }
    const std::vector<vec3>& Vertices() const { return vertices_; }

    // At a distance clamped to [0, Length()]: the point, the smoothed direction of travel and
    // the rotation that faces it (+z along the route, +y as close to world up as possible).
    vec3 PointAtDistance(float distance) const;
    vec3 DirectionAtDistance(float distance) const;
    quat RotationAtDistance(float distance) const;
    // Distance along the route of the route point nearest to `point`.
    float ClosestDistance(const vec3& point) const;

private:
    size_t Locate(float distance, float* fraction) const;

    std::vector<vec3> vertices_;
    std::vector<vec3> tangents_;
    std::vector<float> cumulative_;  // distance of each vertex along the vertices
    float length_ = 0.f;
    float step_ = 0.f;
    bool closed_ = false;
};

}  // namespace platform
