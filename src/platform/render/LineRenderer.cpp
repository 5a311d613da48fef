/*
 * Holds a line's points and answers what is drawn of them: how many are in use, where they lie in
 * the world, and the width and colour along the length. The vector may store more points than are
 * in use, so indexed access is checked against PositionCount, not the vector's size. Until a
 * setter fixes the count, each stored point is in use.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(LineRenderer) {
    t.Field("positions", &LineRenderer::positions);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("widthMultiplier", &LineRenderer::widthMultiplier);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
    t.Op("SetPositionCount", &LineRenderer::SetPositionCount);
}

int LineRenderer::PositionCount() const {
    const int stored = static_cast<int>(positions.size());
    // `positions` is public, so it can become shorter than count_; the smaller of the two keeps
    // indices inside the vector.
    return count_ < 0 ? stored : std::min(count_, stored);
}

void LineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    if (static_cast<size_t>(count) > positions.size())
        positions.resize(static_cast<size_t>(count), vec3(0.f));
    count_ = count;
}

void LineRenderer::SetPosition(int index, const vec3& position) {
    if (index < 0 || index >= PositionCount()) return;
    positions[static_cast<size_t>(index)] = position;
}

vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return vec3(0.f);
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const vec3> points) {
    // Only grows: giving 2 points to a vector of 5 leaves the last three stored behind a count of
    // 2, and SetPositionCount(5) shows them again.
    if (points.size() > positions.size()) positions.resize(points.size());
    std::copy(points.begin(), points.end(), positions.begin());
    count_ = static_cast<int>(points.size());
}

vec3 LineRenderer::GetWorldPosition(int index) const {
    const vec3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

float LineRenderer::WidthAt(float t) const {
    return math::Lerp(startWidth, endWidth, t) * widthMultiplier;
}

Color LineRenderer::ColorAt(float t) const {
    return Color::Lerp(startColor, endColor, t);
}

}  // namespace platform
