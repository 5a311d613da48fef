#pragma once
#include <span>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

// A polyline drawn as a camera-facing ribbon: positionCount points, its width going from
// startWidth to endWidth and its colour from startColor to endColor along the line.
// Shrinking the count keeps the points beyond it (not drawn); growing it again shows them
// as they were, new points start at the origin.
class LineRenderer : public Component {
public:
    std::vector<vec3> positions;  // the points; scene data may give the initial ones
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;  // false: points are in this object's space
    bool loop = false;          // join the last point back to the first

    int PositionCount() const;
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (and read as the origin).
    void SetPosition(int index, const vec3& position);
    vec3 GetPosition(int index) const;
    // Replaces the points; the count becomes their number.
    void SetPositions(std::span<const vec3> points);
    // Point `index` in world space (what the window draws).
    vec3 GetWorldPosition(int index) const;
    void SetColor(const Color& c) { startColor = endColor = c; }
    // Width and colour a fraction t (0 to 1) along the line.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

private:
    int count_ = -1;  // -1: every authored point
};

}  // namespace platform
