#pragma once
// The route a character or object walks: a smooth curve through control points, measured
// along its length so that walking at a fixed speed covers equal distances in equal times.
//
// The control points are `points` (positions in this object's own space) or, when that list
// is empty, the positions of this object's children in their order. The curve follows its
// points when they move: the next query or frame rebuilds it and raises OnPathChanged.
//
//   float t = distanceTravelled / route->Length();
//   character.SetPosition(route->GetPointAtTime(t, EndOfPathInstruction::Loop));
#include <vector>

#include "platform/path/VertexPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Math.h"

namespace platform {

class SplinePath : public Component {
public:
    // Scene data.
    std::vector<vec3> points;  // local control points; empty: the children are the points
    bool closed = false;       // the route runs on from its last point back to its first
    float spacing = 0.1f;      // world distance between the vertices of the built route
    PathType pathType = PathType::CatmullRom;

    // Raised after the route's shape changed (not for its first build).
    Notification<> OnPathChanged;

    // Total length in world units (0 with fewer than two distinct points). A route without
    // points answers with this object's own position and rotation; a single point with that
    // point and this object's rotation.
    float Length();
    // At a fraction t = distance / length of the route, under an end-of-path instruction.
    vec3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop);
    quat GetRotation(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop);
    vec3 GetDirection(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop);
    // At a distance along the route.
    vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop);
    quat GetRotationAtDistance(float distance,
                               EndOfPathInstruction end = EndOfPathInstruction::Loop);
    vec3 GetDirectionAtDistance(float distance,
                                EndOfPathInstruction end = EndOfPathInstruction::Loop);
    // The distance along the route (and the fraction) nearest to a world point.
    float GetClosestDistanceAlongPath(const vec3& worldPoint);
    float GetClosestTimeOnPath(const vec3& worldPoint);

    // Replaces the local control points.
    void SetPoints(std::vector<vec3> localPoints);
    // The control points in world space, as the route is built from them now.
    std::vector<vec3> WorldPoints() const;
    // Rebuilds the route if its points or settings changed since the last build.
    // Returns true when it did (and OnPathChanged was raised, unless it was the first build).
    bool Refresh();
    const VertexPath& Path();

    void Awake() override;
    void Update() override;

private:
    float DistanceFor(float t, EndOfPathInstruction end);
    // Nothing that shapes the route moved since the last look (no allocation, no maths).
    bool Unchanged() const;
    void Stamp();

    VertexPath path_;
    std::vector<vec3> builtPoints_;
    // What the route was last checked against: settings, own points, transform versions.
    std::vector<vec3> stampPoints_;
    std::vector<std::pair<Handle, uint32_t>> stampChildren_;
    uint32_t stampVersion_ = 0;
    bool built_ = false;
    bool builtClosed_ = false;
    float builtSpacing_ = 0.f;
    PathType builtType_ = PathType::CatmullRom;
};

}  // namespace platform
