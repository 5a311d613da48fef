/*
 * Keeps a built VertexPath in step with its control points and answers route queries from it.
 * Refresh works in two stages: a cheap comparison of settings and transform versions, then a
 * comparison of world positions, and it rebuilds only when both find a difference. Queries refresh
 * before they read, so they need not wait for the next Update. Distance queries are converted to
 * fractions and share the end-of-path handling of the time queries.
 */
#include "platform/path/SplinePath.h"

#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"

namespace platform {

RAILSHOT_COMPONENT(SplinePath) {
    t.Field("points", &SplinePath::points);
    t.Field("closed", &SplinePath::closed);
    t.Field("spacing", &SplinePath::spacing);
    t.Field("pathType", &SplinePath::pathType);
}

std::vector<vec3> SplinePath::WorldPoints() const {
    std::vector<vec3> out;
    const Transform& t = transform();
    // Own points take precedence over children. They are local and need transforming, while child
    // positions are already in world space.
    if (!points.empty()) {
        out.reserve(points.size());
        for (const vec3& p : points) out.push_back(t.TransformPoint(p));
    } else {
        out.reserve(t.ChildCount());
        for (const Transform* c : t.Children()) out.push_back(c->Position());
    }
    return out;
}

bool SplinePath::Unchanged() const {
    if (!built_ || closed != builtClosed_ || spacing != builtSpacing_ || pathType != builtType_)
        return false;
    const Transform& t = transform();
    if (!points.empty()) return t.Version() == stampVersion_ && points == stampPoints_;
    // A non-empty stampPoints_ means the last stamp used own points, so switching to children
    // counts as a change.
    if (!stampPoints_.empty() || t.ChildCount() != stampChildren_.size()) return false;
    for (size_t i = 0; i < stampChildren_.size(); ++i) {
        const Transform* c = t.GetChild(i);
        // The handle is compared along with the version, so swapped or replaced children are
        // noticed even when their count stays the same.
        if (c->GetObject()->GetHandle() != stampChildren_[i].first ||
            c->Version() != stampChildren_[i].second)
            return false;
    }
    return true;
}

void SplinePath::Stamp() {
    const Transform& t = transform();
    stampVersion_ = t.Version();
    stampPoints_ = points;
    stampChildren_.clear();
    if (points.empty())
        for (const Transform* c : t.Children())
            stampChildren_.emplace_back(c->GetObject()->GetHandle(), c->Version());
}

bool SplinePath::Refresh() {
    if (Unchanged()) return false;
    std::vector<vec3> now = WorldPoints();
    // Stamped even if the points turn out equal below, so the next check can stop at Unchanged
    // again.
    Stamp();
    if (built_ && now == builtPoints_ && closed == builtClosed_ && spacing == builtSpacing_ &&
        pathType == builtType_)
        return false;  // moved and back, or a parent moved without changing the shape
    const bool first = !built_;
    path_.Build(now, pathType, closed, spacing);
    builtPoints_ = std::move(now);
    builtClosed_ = closed;
    builtSpacing_ = spacing;
    builtType_ = pathType;
    built_ = true;
    // Raised after the built state is stored, so a listener that queries the route gets the new
    // one and does not trigger another build.
    if (!first) OnPathChanged.Raise();
    return true;
}

const VertexPath& SplinePath::Path() {
    Refresh();
    return path_;
}

void SplinePath::Awake() {
    Refresh();
}
void SplinePath::Update() {
    Refresh();
}

// Listeners may be called before this returns. An empty list hands the route over to the children.
void SplinePath::SetPoints(std::vector<vec3> localPoints) {
    points = std::move(localPoints);
    Refresh();
}

float SplinePath::Length() {
    return Path().Length();
}

float SplinePath::DistanceFor(float t, EndOfPathInstruction end) {
    // On a route of length 20, t = 1.25 gives 5 under Loop and 20 under Stop.
    return ApplyEndOfPath(t, end) * Path().Length();
}

// A route without points is the path object itself: whatever follows it stays put there
// rather than jumping to the world origin.
vec3 SplinePath::GetPointAtTime(float t, EndOfPathInstruction end) {
    // Must come before path_ is read, since it is this call that refreshes the route.
    const float d = DistanceFor(t, end);
    return path_.Empty() ? transform().Position() : path_.PointAtDistance(d);
}
quat SplinePath::GetRotation(float t, EndOfPathInstruction end) {
    const float d = DistanceFor(t, end);
    // Facing needs two vertices, where a position needs only one.
    return path_.Vertices().size() < 2 ? transform().Rotation() : path_.RotationAtDistance(d);
}
vec3 SplinePath::GetDirection(float t, EndOfPathInstruction end) {
    const float d = DistanceFor(t, end);
    return path_.Vertices().size() < 2 ? transform().Forward() : path_.DirectionAtDistance(d);
}

namespace {
// A route of zero length maps to fraction 0 instead of dividing by zero.
float TimeOf(float distance, float length) {
    return length > 0.f ? distance / length : 0.f;
}
}  // namespace

vec3 SplinePath::GetPointAtDistance(float distance, EndOfPathInstruction end) {
    // With length 20, distance 25 becomes 1.25, which Loop brings back to distance 5.
    return GetPointAtTime(TimeOf(distance, Length()), end);
}
quat SplinePath::GetRotationAtDistance(float distance, EndOfPathInstruction end) {
    return GetRotation(TimeOf(distance, Length()), end);
}
vec3 SplinePath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) {
    return GetDirection(TimeOf(distance, Length()), end);
}

float SplinePath::GetClosestDistanceAlongPath(const vec3& worldPoint) {
    return Path().ClosestDistance(worldPoint);
}
float SplinePath::GetClosestTimeOnPath(const vec3& worldPoint) {
    return TimeOf(GetClosestDistanceAlongPath(worldPoint), path_.Length());
}

}  // namespace platform
