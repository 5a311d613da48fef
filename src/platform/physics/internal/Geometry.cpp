/*
 * Answers ray, nearest-point, touch and bounds queries for spheres, boxes and capsules. RayShape
 * and ClosestPoint branch on the shape's kind; SphereTouches measures from the result of
 * ClosestPoint, and SweptSphereTouches repeats SphereTouches at samples along a path. A capsule is
 * handled as a segment along Axis() with a radius around it, so its queries lean on
 * ClosestOnSegment. The functions share no state, and the ray tests write their outputs only when
 * they return true.
 */
#include "platform/physics/internal/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

vec3 ColliderShape::Axis() const {
    vec3 a(0);
    // The clamp keeps a bad index inside the vector: 5 selects z and -1 selects x.
    a[std::clamp(axis, 0, 2)] = 1;
    return rotation * a;
}

namespace geometry {
namespace {

bool RaySphere(const vec3& c, float r, const vec3& o, const vec3& d, float* t, vec3* n) {
    const vec3 m = o - c;
    const float b = glm::dot(m, d);
    // With a unit direction the hit distances solve t^2 + 2bt + cc = 0, which is why no leading
    // coefficient appears. For a unit sphere 5 ahead of the origin, b = -5, cc = 24 and disc = 1,
    // so the entry is at t = 4. A direction that is not unit length would give wrong distances.
    const float cc = glm::dot(m, m) - r * r;
    if (cc < 0) return false;  // starts inside
    if (b > 0) return false;   // points away
    const float disc = b * b - cc;
    if (disc < 0) return false;
    *t = std::max(0.f, -b - std::sqrt(disc));
    *n = glm::normalize(o + d * *t - c);
    return true;
}

bool RayBox(const ColliderShape& s, const vec3& o, const vec3& d, float* t, vec3* n) {
    // Turning the ray into the box's own frame makes the faces axis-aligned. Rotation keeps
    // lengths, so the distances found there hold in world space; only the normal has to be turned
    // back.
    const quat inv = glm::conjugate(s.rotation);
    const vec3 lo = inv * (o - s.centre);
    const vec3 ld = inv * d;
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        const float h = s.halfExtents[i];
        // A ray parallel to this pair of faces would divide by zero below. It can hit only if its
        // origin already lies between them, and then this axis puts no limit on the distance.
        if (std::abs(ld[i]) < 1e-12f) {
            if (lo[i] < -h || lo[i] > h) return false;
            continue;
        }
        const float inv_d = 1.f / ld[i];
        float t1 = (-h - lo[i]) * inv_d;
        float t2 = (h - lo[i]) * inv_d;
        float sign = -1;  // entering through the -h face
        // A ray travelling towards negative values meets the +h face first, so the two distances
        // swap and the normal's sign flips.
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The ray is inside the box only where the three intervals overlap, so the latest entry
        // wins and its axis gives the normal. With h = 1, a start at -5 and direction +1, the
        // interval is 4 to 6.
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (enterAxis < 0 || tmin < 0) return false;  // starts inside, or behind
    vec3 ln(0);
    ln[enterAxis] = enterSign;
    *t = tmin;
    *n = s.rotation * ln;
    return true;
}

bool RayCapsule(const ColliderShape& s, const vec3& o, const vec3& d, float* t, vec3* n) {
    const vec3 u = s.Axis();
    const vec3 a = s.centre - u * s.halfSegment;
    const vec3 b = s.centre + u * s.halfSegment;
    const float r = s.radius;
    const vec3 q = ClosestOnSegment(a, b, o);
    if (glm::dot(o - q, o - q) < r * r) return false;  // starts inside
    bool found = false;
    float best = std::numeric_limits<float>::infinity();
    vec3 bestN(0);
    // The side of the cylinder between the caps.
    const vec3 ao = o - a;
    // Removing the parts along the axis turns the side test into a ray against a circle. The
    // shortened direction is no longer unit length, so the quadratic keeps its leading term qa;
    // when that is near zero the ray runs along the axis and can enter only through a cap.
    const vec3 dp = d - u * glm::dot(d, u);
    const vec3 op = ao - u * glm::dot(ao, u);
    const float qa = glm::dot(dp, dp);
    if (qa > 1e-12f) {
        const float qb = glm::dot(dp, op);
        const float qc = glm::dot(op, op) - r * r;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            const float tc = (-qb - std::sqrt(disc)) / qa;
            const float along = glm::dot(ao + d * tc, u);
            // The formula describes an endless cylinder, so a hit counts only where its position
            // along the axis, measured from a, falls between the cap centres.
            if (tc >= 0 && along >= 0 && along <= 2 * s.halfSegment) {
                best = tc;
                bestN = glm::normalize(ao + d * tc - u * along);
                found = true;
            }
        }
    }
    // The two caps.
    for (const vec3& c : {a, b}) {
        float tc;
        vec3 nc;
        // Keeping the smallest distance discards cap hits that lie inside the capsule, behind a
        // nearer entry through the side.
        if (RaySphere(c, r, o, d, &tc, &nc) && tc < best) {
            best = tc;
            bestN = nc;
            found = true;
        }
    }
    if (!found) return false;
    *t = best;
    *n = bestN;
    return true;
}

}  // namespace

vec3 ClosestOnSegment(const vec3& a, const vec3& b, const vec3& p) {
    const vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of almost no length has no usable direction, and dividing by len2 would blow up;
    // either end serves as the answer.
    if (len2 < 1e-12f) return a;
    const float f = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * f;
}

bool RayShape(const ColliderShape& s, const vec3& origin, const vec3& dir, float maxDistance,
              float* distance, vec3* normal) {
    float t = 0;
    vec3 n(0);
    bool hit = false;
    switch (s.kind) {
        case ColliderShape::Kind::Sphere:
            hit = RaySphere(s.centre, s.radius, origin, dir, &t, &n);
            break;
        case ColliderShape::Kind::Box:
            hit = RayBox(s, origin, dir, &t, &n);
            break;
        case ColliderShape::Kind::Capsule:
            hit = RayCapsule(s, origin, dir, &t, &n);
            break;
    }
    if (!hit || t > maxDistance) return false;
    *distance = t;
    *normal = n;
    return true;
}

vec3 ClosestPoint(const ColliderShape& s, const vec3& p) {
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            const vec3 d = p - s.centre;
            const float len = glm::length(d);
            // Returning early also avoids dividing by zero when p is exactly the centre.
            if (len <= s.radius) return p;
            return s.centre + d * (s.radius / len);
        }
        case ColliderShape::Kind::Box: {
            const vec3 local = glm::conjugate(s.rotation) * (p - s.centre);
            const vec3 clamped = glm::clamp(local, -s.halfExtents, s.halfExtents);
            return s.centre + s.rotation * clamped;
        }
        case ColliderShape::Kind::Capsule: {
            const vec3 u = s.Axis();
            const vec3 q =
                ClosestOnSegment(s.centre - u * s.halfSegment, s.centre + u * s.halfSegment, p);
            const vec3 d = p - q;
            const float len = glm::length(d);
            if (len <= s.radius) return p;
            return q + d * (s.radius / len);
        }
    }
    return p;
}

bool SphereTouches(const ColliderShape& s, const vec3& centre, float radius) {
    const vec3 d = ClosestPoint(s, centre) - centre;
    return glm::dot(d, d) <= radius * radius;
}

bool SweptSphereTouches(const ColliderShape& s, const vec3& a, const vec3& b, float radius) {
    // Samples no further apart than the radius, so nothing thicker than the gaps is missed.
    const float len = glm::length(b - a);
    // For a path of 5 and a radius of 2 this gives 3 steps and so 4 samples, both ends included.
    // The lower limit of 1 keeps the division by n valid when a equals b.
    const int n = std::clamp(static_cast<int>(std::ceil(len / std::max(radius, 1e-3f))), 1, 256);
    for (int i = 0; i <= n; ++i)
        if (SphereTouches(s, a + (b - a) * (static_cast<float>(i) / n), radius)) return true;
    return false;
}

void Bounds(const ColliderShape& s, vec3* min, vec3* max) {
    vec3 half(s.radius);
    if (s.kind == ColliderShape::Kind::Box) {
        const glm::mat3 r = glm::mat3_cast(s.rotation);
        // The matrix columns are the box's axes in world space, and adding their absolute reaches
        // gives the extent on each world axis. A box with half extents of 1 turned 45 degrees
        // about z reaches about 1.414 on x and y.
        half = glm::abs(r[0]) * s.halfExtents.x + glm::abs(r[1]) * s.halfExtents.y +
               glm::abs(r[2]) * s.halfExtents.z;
    } else if (s.kind == ColliderShape::Kind::Capsule) {
        half += glm::abs(s.Axis()) * s.halfSegment;
    }
    *min = s.centre - half;
    *max = s.centre + half;
}

float BoundingRadius(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return glm::length(s.halfExtents);
        case ColliderShape::Kind::Sphere:
            return s.radius;
        case ColliderShape::Kind::Capsule:
            return s.radius + s.halfSegment;
    }
    return 0;
}

}  // namespace geometry
}  // namespace platform
