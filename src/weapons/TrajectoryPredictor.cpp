/*
 * Simulates a throw step by step and shows the result as a line and a landing marker.
 * PredictTrajectory() does the whole job on each call: it advances velocity and position, ray
 * casts each step, and ends the line and places the marker at the first hit. Nothing is carried
 * over between calls but the line's point count and the marker's state, so it has to be called
 * again whenever the aim changes.
 */
#include "weapons/TrajectoryPredictor.h"

#include <algorithm>

#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(TrajectoryPredictor) {
    t.Field("trajectoryLine", &TrajectoryPredictor::trajectoryLine);
    t.Field("hitMarker", &TrajectoryPredictor::hitMarker);
    t.Field("maxPoints", &TrajectoryPredictor::maxPoints);
    t.Field("increment", &TrajectoryPredictor::increment);
    t.Field("rayOverlap", &TrajectoryPredictor::rayOverlap);
    t.Op("SetTrajectoryVisible", &TrajectoryPredictor::SetTrajectoryVisible);
}

namespace {
// A body's impulse divides by its mass; a mass the physics would refuse is taken as the
// smallest it accepts, as Rigidbody::AddForce does, so the arc never turns into NaN.
float EffectiveMass(float mass) {
    return mass > 0 ? mass : 1e-4f;
}
}  // namespace

void TrajectoryPredictor::Start() {
    if (!trajectoryLine) trajectoryLine = GetComponent<LineRenderer>();
    SetTrajectoryVisible(true);
}

void TrajectoryPredictor::OnDisable() {
    ShowMarker(false);
}

vec3 TrajectoryPredictor::CalculateNewVelocity(const vec3& velocity, float drag, float step) const {
    return Physics::IntegrateVelocity(velocity, drag, step);
}

void TrajectoryPredictor::UpdateLineRender(int count, int index, const vec3& point) {
    LineRenderer* line = trajectoryLine.Get();
    if (!line) return;
    // A hit shortens the line and the next prediction's first point restores its full length;
    // calls in between leave the count alone.
    if (line->PositionCount() != count) line->SetPositionCount(count);
    line->SetPosition(index, point);
}

void TrajectoryPredictor::PredictTrajectory(const ProjectileProperties& projectile) {
    const int points = std::max(maxPoints, 1);
    // The velocity the body has right after the release impulse.
    vec3 velocity =
        projectile.direction * (projectile.initialSpeed / EffectiveMass(projectile.mass));
    vec3 position = projectile.initialPosition;
    UpdateLineRender(points, 0, position);

    // The start takes one point, so 50 points at 0.02 s look 0.98 s ahead. A surface met later
    // than that gets no marker.
    for (int i = 1; i < points; ++i) {
        // Velocity comes first and the position then moves by the new value. With gravity 10 and a
        // 0.02 s step, a body at rest drops 0.004 in its first step; the reverse order would give
        // 0.
        velocity = CalculateNewVelocity(velocity, projectile.drag, increment);
        const vec3 next = position + velocity * increment;
        const float speed = glm::length(velocity);
        const vec3 direction = speed > 1e-5f ? velocity / speed : vec3(0);
        // At 10 units a second a 0.02 s step covers 0.2, and its ray reaches 0.22, so neighbouring
        // rays overlap at the joints.
        const float length = glm::length(next - position) * rayOverlap;
        RaycastHit hit;
        if (Physics::Raycast(position, direction, &hit, length)) {
            // The line ends on the surface: the hit replaces the last point drawn.
            UpdateLineRender(i, i - 1, hit.point);
            MoveHitMarker(hit);
            return;
        }
        ShowMarker(false);
        position = next;
        UpdateLineRender(points, i, position);
    }
}

void TrajectoryPredictor::MoveHitMarker(const RaycastHit& hit) {
    Object* marker = hitMarker.Get();
    if (!marker) return;
    marker->SetActive(true);
    marker->transform().SetPositionAndRotation(hit.point + hit.normal * kMarkerOffset,
                                               math::LookRotation(hit.normal, math::kUp));
}

void TrajectoryPredictor::ShowMarker(bool visible) {
    Object* marker = hitMarker.Get();
    // Called for every step without a hit, so the marker is touched only when its state really
    // changes.
    if (marker && marker->ActiveSelf() != visible) marker->SetActive(visible);
}

void TrajectoryPredictor::SetTrajectoryVisible(bool visible) {
    if (LineRenderer* line = trajectoryLine.Get()) line->SetEnabled(visible);
    ShowMarker(visible);
}
