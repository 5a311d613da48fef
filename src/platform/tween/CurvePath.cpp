/*
 * Turns control points into a chain of straight pieces and answers distance queries on it. Build
 * fills three arrays with one entry per vertex (position, distance from the start, direction), and
 * the queries only read them, so Build has to run again whenever the points change. Locate is the
 * shared step: it finds the piece holding a distance, and the point and direction queries then
 * interpolate between that piece's two ends. ClosestDistance goes the other way, from a point in
 * space to a distance.
 */
#include "platform/tween/CurvePath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_ENUM(PathType, {{"Linear", 0}, {"CatmullRom", 1}});

namespace {
// Squared, so it compares with a dot product without a root: points closer than 1e-5 units count
// as one.
constexpr float kMergeDistanceSq = 1e-10f;
}

// Interpolates in three rounds: four points give three, those give two, and those give the result.
vec3 CurvePath::CatmullRom(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3,
                           float u) {
    // Knots spaced by the square root of the distances (Barry and Goldman's pyramid).
    auto knot = [](const vec3& a, const vec3& b) {
        // The floor keeps the knots apart when points coincide; otherwise the divisions in mix
        // would be by zero. A gap of 4 units gives a knot step of 2.
        return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    const float t0 = 0.f, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    const float t = t1 + (t2 - t1) * u;
    auto mix = [t](const vec3& a, const vec3& b, float ta, float tb) {
        return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
    };
    const vec3 a1 = mix(p0, p1, t0, t1), a2 = mix(p1, p2, t1, t2), a3 = mix(p2, p3, t2, t3);
    const vec3 b1 = mix(a1, a2, t0, t2), b2 = mix(a2, a3, t1, t3);
    return mix(b1, b2, t1, t2);
}

void CurvePath::Clear() {
    vertices_.clear();
    cumulative_.clear();
    tangents_.clear();
    closed_ = false;
}

void CurvePath::Build(std::span<const vec3> points, PathType type, int subdivisions, bool closed) {
    Clear();
    // Drop repeated neighbours: they would make zero-length segments with no direction.
    std::vector<vec3> p;
    p.reserve(points.size() + 1);
    for (const vec3& v : points) {
        // Compares with the last point kept, not the last one read, so a run of tiny steps still
        // yields a point once it has moved far enough.
        if (!p.empty() && glm::dot(v - p.back(), v - p.back()) < kMergeDistanceSq) continue;
        p.push_back(v);
    }
    // A closed list that repeats its first point at the end would get a zero-length closing
    // segment.
    if (closed && p.size() > 2 &&
        glm::dot(p.front() - p.back(), p.front() - p.back()) < kMergeDistanceSq)
        p.pop_back();
    if (p.empty()) return;
    if (p.size() == 1) {
        vertices_.push_back(p[0]);
        cumulative_.push_back(0.f);
        return;
    }
    // Two points cannot enclose anything, so A, B, A passed as closed is reduced to A, B and built
    // as an open line.
    closed_ = closed && p.size() > 2;
    const size_t n = p.size();
    // A closed curve repeats its first vertex at the end: a linear square has 4 segments and 5
    // vertices.
    const size_t segments = closed_ ? n : n - 1;
    subdivisions = std::max(1, subdivisions);
    vertices_.reserve(segments * static_cast<size_t>(type == PathType::Linear ? 1 : subdivisions) +
                      1);
    vertices_.push_back(p[0]);
    // The neighbour beyond an open end is the end point mirrored, so the curve leaves and
    // arrives along the first and last segment.
    auto at = [&](long i) -> vec3 {
        const long count = static_cast<long>(n);
        // Adding count before the second remainder handles negative indices: -1 with 4 points
        // gives 3.
        if (closed_) return p[static_cast<size_t>(((i % count) + count) % count)];
        if (i < 0) return 2.f * p[0] - p[1];
        if (i >= count) return 2.f * p[n - 1] - p[n - 2];
        return p[static_cast<size_t>(i)];
    };
    for (size_t s = 0; s < segments; ++s) {
        const long i = static_cast<long>(s);
        if (type == PathType::Linear) {
            vertices_.push_back(at(i + 1));
            continue;
        }
        const vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // The last step stores p2 itself, so control points are hit without rounding and a closed
        // curve ends exactly where it began.
        for (int k = 1; k <= subdivisions; ++k)
            vertices_.push_back(k == subdivisions
                                    ? p2
                                    : CatmullRom(p0, p1, p2, p3, float(k) / float(subdivisions)));
    }
    cumulative_.resize(vertices_.size());
    cumulative_[0] = 0.f;
    for (size_t i = 1; i < vertices_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::length(vertices_[i] - vertices_[i - 1]);
    // Vertex directions: the mean of the pieces on either side (around the seam when closed).
    const size_t v = vertices_.size();
    tangents_.resize(v);
    auto piece = [&](size_t i) { return math::SafeNormalize(vertices_[i + 1] - vertices_[i]); };
    for (size_t i = 0; i < v; ++i) {
        const bool first = i == 0, last = i == v - 1;
        // On a closed curve the first and last vertices both average the last and first pieces, so
        // the direction does not jump at the seam.
        vec3 before = first ? (closed_ ? piece(v - 2) : piece(0)) : piece(i - 1);
        vec3 after = last ? (closed_ ? piece(0) : piece(v - 2)) : piece(i);
        const vec3 d = math::SafeNormalize(before + after);
        // Opposite directions cancel out at a full reversal; the outgoing piece then decides.
        tangents_[i] = d == vec3(0) ? after : d;
    }
}

size_t CurvePath::Locate(float distance, float* fraction) const {
    *fraction = 0.f;
    if (vertices_.size() < 2) return 0;
    // Written as a negation so that NaN also lands on the start.
    if (!(distance > 0.f)) return 0;
    if (distance >= Length()) {
        *fraction = 1.f;
        // The last piece with fraction 1, not the last vertex, because callers read i + 1.
        return vertices_.size() - 2;
    }
    // Finds the first vertex strictly beyond the distance; the piece starts one before it. With
    // distances 0, 2, 5, a query of 3 finds index 2, so piece 1 at fraction 1/3.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    size_t i = static_cast<size_t>(it - cumulative_.begin());
    i = std::clamp<size_t>(i, 1, vertices_.size() - 1) - 1;
    const float piece = cumulative_[i + 1] - cumulative_[i];
    *fraction = piece > 0.f ? (distance - cumulative_[i]) / piece : 0.f;
    return i;
}

vec3 CurvePath::PointAtDistance(float distance) const {
    if (vertices_.empty()) return vec3(0);
    if (vertices_.size() == 1) return vertices_[0];
    float f;
    const size_t i = Locate(distance, &f);
    return vertices_[i] + (vertices_[i + 1] - vertices_[i]) * f;
}

vec3 CurvePath::DirectionAtDistance(float distance) const {
    if (vertices_.size() < 2) return math::kForward;
    float f;
    const size_t i = Locate(distance, &f);
    const vec3 d = math::SafeNormalize(tangents_[i] + (tangents_[i + 1] - tangents_[i]) * f);
    // If the blended direction vanishes between two opposed vertices, the piece's own direction is
    // used.
    return d == vec3(0) ? math::SafeNormalize(vertices_[i + 1] - vertices_[i]) : d;
}

float CurvePath::ClosestDistance(const vec3& point) const {
    if (vertices_.size() < 2) return 0.f;
    float best = std::numeric_limits<float>::max(), bestDistance = 0.f;
    for (size_t i = 0; i + 1 < vertices_.size(); ++i) {
        const vec3 a = vertices_[i], ab = vertices_[i + 1] - a;
        const float len2 = glm::dot(ab, ab);
        // Projects the point onto the piece and clamps to its ends; a zero-length piece counts as
        // its start point.
        const float u = len2 > 0.f ? std::clamp(glm::dot(point - a, ab) / len2, 0.f, 1.f) : 0.f;
        const vec3 q = a + ab * u;
        const float d2 = glm::dot(point - q, point - q);
        // Strictly less, so on a tie the earlier position along the curve wins.
        if (d2 < best) {
            best = d2;
            bestDistance = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * u;
        }
    }
    return bestDistance;
}

}  // namespace platform
