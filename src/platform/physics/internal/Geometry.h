#pragma once
// Exact geometry of the collider volumes, used by the queries (private to the physics module).
#include "platform/physics/Collider.h"

namespace platform::geometry {

// First entry of the ray (unit direction) into the shape at a distance in [0, maxDistance].
// A ray starting inside the shape does not hit it.
bool RayShape(const ColliderShape& s, const vec3& origin, const vec3& dir, float maxDistance,
              float* distance, vec3* normal);
// The point of the shape nearest to p (p itself when inside).
vec3 ClosestPoint(const ColliderShape& s, const vec3& p);
bool SphereTouches(const ColliderShape& s, const vec3& centre, float radius);
// Whether a sphere moving from a to b touches the shape on the way.
bool SweptSphereTouches(const ColliderShape& s, const vec3& a, const vec3& b, float radius);
// The smallest axis-aligned box that holds the shape.
void Bounds(const ColliderShape& s, vec3* min, vec3* max);
// Radius of a sphere around the shape's centre that holds all of it.
float BoundingRadius(const ColliderShape& s);
// Nearest point to p on the segment a-b.
vec3 ClosestOnSegment(const vec3& a, const vec3& b, const vec3& p);

}  // namespace platform::geometry
