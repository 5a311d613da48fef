#pragma once
// Draws the arc a throw will fly along and marks where it lands. It steps the very physics
// the thrown body obeys (impulse over mass, then per step gravity and linear drag, as
// Physics::IntegrateVelocity computes it) and ray casts between the steps, so the line stops
// at the first surface in the way.
#include <cstdint>

#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "weapons/ProjectileProperties.h"

class TrajectoryPredictor : public platform::Component {
public:
    // The marker sits this far in front of the surface it marks, along the surface normal.
    static constexpr float kMarkerOffset = 0.025f;

    platform::Ref<platform::LineRenderer> trajectoryLine;  // taken from this object when unset
    platform::Ref<platform::Object> hitMarker;
    int maxPoints = 50;  // arc points, the start included
    // Simulation step in seconds. It is the physics step, so the drawn arc is the one the
    // thrown body really flies (a different step drifts from it by about g·t·Δstep / 2).
    float increment = 0.02f;
    float rayOverlap = 1.1f;  // each step's ray is this much longer than the step

    void Start() override;
    // A marker that is not part of the rig would linger after the rig is put away.
    void OnDisable() override;

    // Computes and draws the arc of one throw.
    void PredictTrajectory(const ProjectileProperties& projectile);
    // (velocity + gravity · increment) · clamp(1 − drag · increment, 0, 1).
    platform::vec3 CalculateNewVelocity(const platform::vec3& velocity, float drag,
                                        float increment) const;
    // Sets the line's point count to `count` and its point `index` to `point`.
    void UpdateLineRender(int count, int index, const platform::vec3& point);
    // Shows the marker just in front of the hit surface, looking out along its normal.
    void MoveHitMarker(const platform::RaycastHit& hit);
    // Shows the line and the marker, or hides both.
    void SetTrajectoryVisible(bool visible);

private:
    void ShowMarker(bool visible);
};
