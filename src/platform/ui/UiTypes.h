#pragma once
// Small value types shared by the UI: rectangles and the point-in-quad test.
#include <algorithm>

#include "platform/scene/Math.h"

namespace platform {

// An axis-aligned rectangle: in an element's own space (relative to its pivot) or on the
// screen (pixels, origin bottom-left, y up).
struct UiRect {
    vec2 min{0};
    vec2 max{0};

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    vec2 Size() const { return max - min; }
    vec2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside.
    bool Contains(vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    UiRect Intersect(const UiRect& o) const {
        UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
        if (r.max.x < r.min.x) r.max.x = r.min.x;
        if (r.max.y < r.min.y) r.max.y = r.min.y;
        return r;
    }
    bool operator==(const UiRect&) const = default;
};

// Corners in the order bottom-left, top-left, top-right, bottom-right.
inline UiRect BoundsOf(const vec2 corners[4]) {
    UiRect r{corners[0], corners[0]};
    for (int i = 1; i < 4; ++i) {
        r.min = glm::min(r.min, corners[i]);
        r.max = glm::max(r.max, corners[i]);
    }
    return r;
}

// Whether p lies inside the convex quad (edges included). A quad of zero area holds nothing.
inline bool PointInQuad(vec2 p, const vec2 c[4]) {
    auto cross = [](vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; };
    const float area = cross(c[2] - c[0], c[3] - c[1]);
    if (area == 0.f) return false;
    bool anyPos = false, anyNeg = false;
    for (int i = 0; i < 4; ++i) {
        float s = cross(c[(i + 1) % 4] - c[i], p - c[i]);
        if (s > 0) anyPos = true;
        if (s < 0) anyNeg = true;
    }
    return !(anyPos && anyNeg);
}

}  // namespace platform
