#pragma once
// A curve through control points, flattened to a polyline and measured along its length, so
// that a point at a distance moves at constant speed however the control points are spaced.
// Shared by path tweens and the spline route.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/scene/Math.h"

namespace platform {

enum class PathType : uint8_t {
    Linear = 0,      // straight lines between the points
    CatmullRom = 1,  // a smooth curve through every point (centripetal: no loops or cusps
                     // where the points are unevenly spaced)
};

class CurvePath {
public:
    // Builds the curve through `points`. Catmull-Rom segments are split into `subdivisions`
    // straight pieces (at least 1). A closed curve also runs from the last point back to the
    // first. Repeated neighbouring points are merged; with fewer than two distinct points the
    // curve is that single point (length 0), or empty without points.
    void Build(std::span<const vec3> points, PathType type, int subdivisions, bool closed);
    void Clear();

    bool Empty() const { return vertices_.empty(); }
    bool Closed() const { return closed_; }
    float Length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }
    const std::vector<vec3>& Vertices() const { return vertices_; }
    // Distance along the curve of each vertex (0 for the first, Length() for the last).
    const std::vector<float>& Distances() const { return cumulative_; }

    // The point and the unit direction of travel at a distance, clamped to [0, Length()]. The
    // direction blends between the vertices, so it turns smoothly.
    vec3 PointAtDistance(float distance) const;
    vec3 DirectionAtDistance(float distance) const;
    // The distance along the curve of the curve point nearest to `point`.
    float ClosestDistance(const vec3& point) const;

    // Centripetal Catmull-Rom point between p1 and p2 at u in [0, 1] (p0 and p3 are the
    // neighbours).
    static vec3 CatmullRom(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float u);

private:
    // Index i of the piece [i, i + 1] that holds `distance` and the fraction along it.
    size_t Locate(float distance, float* fraction) const;

    std::vector<vec3> vertices_;
    std::vector<float> cumulative_;
    std::vector<vec3> tangents_;
    bool closed_ = false;
};

}  // namespace platform
