/*
 * Turns control points into evenly spaced vertices and answers position, direction and
 * nearest-point queries by distance along them. Build samples a fine CurvePath and fills three
 * parallel arrays: vertices, tangents and cumulative distances. Point and direction queries ask
 * Locate for a piece and a fraction within it, then blend the values at its two ends. An empty
 * path is valid and yields fixed defaults.
 */
#include "platform/path/VertexPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_ENUM(EndOfPathInstruction, {{"Loop", 0}, {"Reverse", 1}, {"Stop", 2}});

namespace {
constexpr float kMinSpacing = 0.001f;
constexpr size_t kMaxVertices = 200000;
constexpr int kMaxSubdivisions = 2000;
}  // namespace

// Maps a fraction to 0..1, with NaN and infinities going to 0. Under Loop, 2.25 becomes 0.25,
// -0.25 becomes 0.75, and exactly 1 becomes 0, the start.
float ApplyEndOfPath(float t, EndOfPathInstruction instruction) {
    if (!std::isfinite(t)) return 0.f;
    switch (instruction) {
        case EndOfPathInstruction::Loop: {
            const float r = t - std::floor(t);
            // For a tiny negative t the subtraction can round up to 1, which is the start again.
            return r >= 1.f ? 0.f : r;
        }
        case EndOfPathInstruction::Reverse:
            return math::PingPong(t, 1.f);
        case EndOfPathInstruction::Stop:
            return math::Clamp01(t);
    }
    // Reached only by a value outside the enum, which then behaves like Stop.
    return math::Clamp01(t);
}

void VertexPath::Clear() {
    vertices_.clear();
    tangents_.clear();
    cumulative_.clear();
    length_ = step_ = 0.f;
    closed_ = false;
}

void VertexPath::Build(std::span<const vec3> points, PathType type, bool closed, float spacing) {
    Clear();
    // The negated comparison also catches NaN, which a plain less-than would let through.
    if (!(spacing >= kMinSpacing)) spacing = kMinSpacing;
    // First a fine polyline with pieces no longer than the spacing, measured along its length.
    float longest = 0.f;
    for (size_t i = 1; i < points.size(); ++i)
        longest = std::max(longest, glm::length(points[i] - points[i - 1]));
    if (closed && points.size() > 2)
        longest = std::max(longest, glm::length(points.front() - points.back()));
    // A longest span of 10 with spacing 0.5 gives 20 subdivisions; a span of 3 gives 6, raised to
    // 8. Clamping happens in float, before the cast, so a huge quotient cannot overflow the int.
    const int subdivisions = static_cast<int>(
        std::clamp(std::ceil(longest / spacing), 8.f, static_cast<float>(kMaxSubdivisions)));
    CurvePath fine;
    fine.Build(points, type, subdivisions, closed);
    if (fine.Empty()) return;
    closed_ = fine.Closed();
    length_ = fine.Length();
    // Without any length there is nothing to divide, so one vertex is kept and queries still have
    // a position to return.
    if (length_ <= 0.f) {
        vertices_.push_back(fine.Vertices().front());
        tangents_.push_back(math::kForward);
        cumulative_.push_back(0.f);
        return;
    }
    // Then vertices at equal distances along it.
    size_t pieces = static_cast<size_t>(std::max(1.f, std::round(length_ / spacing)));
    // One less than the cap, because n pieces need n + 1 vertices.
    pieces = std::min(pieces, kMaxVertices - 1);
    // The spacing is stretched or shrunk to fit whole pieces: length 10.2 at spacing 0.5 gives 20
    // pieces of 0.51.
    const float fineStep = length_ / static_cast<float>(pieces);
    vertices_.resize(pieces + 1);
    // The last vertex is copied from the curve's end, so rounding in the multiplication cannot
    // leave it short.
    for (size_t i = 0; i <= pieces; ++i)
        vertices_[i] = i == pieces ? fine.Vertices().back()
                                   : fine.PointAtDistance(fineStep * static_cast<float>(i));
    // Distances are measured along the vertices themselves, so that walking them is exactly
    // even even where a tight bend makes a chord a little shorter than the curve.
    cumulative_.resize(vertices_.size());
    cumulative_[0] = 0.f;
    for (size_t i = 1; i < vertices_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::length(vertices_[i] - vertices_[i - 1]);
    length_ = cumulative_.back();
    // An average piece length, used by Locate as a first guess; the exact distances are in
    // cumulative_.
    step_ = length_ / static_cast<float>(pieces);
    // Directions at the vertices, averaged over both neighbours so turns are smooth.
    const size_t n = vertices_.size();
    tangents_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        vec3 prev, next;
        // On a closed route both ends use the same two neighbours, so their tangents match and the
        // direction does not jump at the seam.
        if (closed_) {
            // The last vertex is the first one again.
            prev = vertices_[i == 0 ? n - 2 : i - 1];
            next = vertices_[i == n - 1 ? 1 : i + 1];
        } else {
            prev = vertices_[i == 0 ? 0 : i - 1];
            next = vertices_[i == n - 1 ? n - 1 : i + 1];
        }
        vec3 d = math::SafeNormalize(next - prev);
        // Neighbours can coincide where the route doubles back, leaving no difference to
        // normalise. fineStep still refers to the curve's own length, as this lookup needs.
        if (d == vec3(0)) d = fine.DirectionAtDistance(fineStep * static_cast<float>(i));
        tangents_[i] = d;
    }
}

// Finds the piece holding a distance and how far into it the distance lies. With two or more
// vertices the returned index always has a successor, so callers may read i + 1. Distances below 0
// and NaN land on the start, those past the end on the end.
size_t VertexPath::Locate(float distance, float* fraction) const {
    *fraction = 0.f;
    if (vertices_.size() < 2 || !(distance > 0.f)) return 0;
    if (distance >= length_) {
        *fraction = 1.f;
        return vertices_.size() - 2;
    }
    // The even spacing gives the piece at once, give or take a neighbour.
    const size_t last = vertices_.size() - 2;
    // The checks above leave 0 < distance < length_, so step_ is not zero. With step 0.5, distance
    // 1.7 guesses piece 3; the loops then move it if the real distances differ.
    size_t i = std::min(static_cast<size_t>(distance / step_), last);
    while (i < last && cumulative_[i + 1] < distance) ++i;
    while (i > 0 && cumulative_[i] > distance) --i;
    const float piece = cumulative_[i + 1] - cumulative_[i];
    *fraction = piece > 0.f ? std::clamp((distance - cumulative_[i]) / piece, 0.f, 1.f) : 0.f;
    return i;
}

vec3 VertexPath::PointAtDistance(float distance) const {
    if (vertices_.empty()) return vec3(0);
    if (vertices_.size() == 1) return vertices_[0];
    float f;
    const size_t i = Locate(distance, &f);
    return vertices_[i] + (vertices_[i + 1] - vertices_[i]) * f;
}

vec3 VertexPath::DirectionAtDistance(float distance) const {
    if (vertices_.size() < 2) return math::kForward;
    float f;
    const size_t i = Locate(distance, &f);
    const vec3 d = math::SafeNormalize(tangents_[i] + (tangents_[i + 1] - tangents_[i]) * f);
    // Opposite tangents can cancel out midway, in which case the piece's own direction is used.
    return d == vec3(0) ? math::SafeNormalize(vertices_[i + 1] - vertices_[i]) : d;
}

quat VertexPath::RotationAtDistance(float distance) const {
    return math::LookRotation(DirectionAtDistance(distance), math::kUp);
}

// Projects the point onto every piece, so the cost grows with the vertex count.
float VertexPath::ClosestDistance(const vec3& point) const {
    if (vertices_.size() < 2) return 0.f;
    float best = std::numeric_limits<float>::max(), bestDistance = 0.f;
    for (size_t i = 0; i + 1 < vertices_.size(); ++i) {
        const vec3 a = vertices_[i], ab = vertices_[i + 1] - a;
        const float len2 = glm::dot(ab, ab);
        // Clamping keeps the projection within the piece; a piece of zero length uses its start
        // and avoids dividing by zero.
        const float u = len2 > 0.f ? std::clamp(glm::dot(point - a, ab) / len2, 0.f, 1.f) : 0.f;
        const vec3 q = a + ab * u;
        const float d2 = glm::dot(point - q, point - q);
        // The strict comparison keeps the earliest piece on an exact tie.
        if (d2 < best) {
            best = d2;
            // For a piece running from 1.5 to 2.0, u = 0.4 gives distance 1.7.
            bestDistance = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * u;
        }
    }
    return bestDistance;
}

}  // namespace platform
