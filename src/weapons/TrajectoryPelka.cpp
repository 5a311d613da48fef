/*
 * Draws a BallisticArc each frame from the current velocity, then replaces that velocity with the
 * unit direction to the hit, which shapes the next frame's arc.
 */
#include "weapons/TrajectoryPelka.h"

#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(TrajectoryPelka) {
    t.Field("line", &TrajectoryPelka::line);
    t.Field("resolution", &TrajectoryPelka::resolution);
    t.Field("velocity", &TrajectoryPelka::velocity);
    t.Field("yLimit", &TrajectoryPelka::yLimit);
    t.Field("linecastResolution", &TrajectoryPelka::linecastResolution);
    t.Field("canHit", &TrajectoryPelka::canHit);
}

void TrajectoryPelka::Start() {
    g = std::abs(Physics::Gravity().y);
}

BallisticArc TrajectoryPelka::Arc() const {
    return BallisticArc::At(transform().Position(), velocity, g, yLimit, linecastResolution,
                            canHit);
}

void TrajectoryPelka::Update() {
    const vec3 p = transform().Position();
    const vec3 hit = Arc().Draw(line.Get(), resolution);
    const vec3 to = hit - p;
    const float d = glm::length(to);
    // A hit 6 along x and 8 below gives (0.6, -0.8, 0). A hit at the start has no direction, so
    // zero avoids dividing by zero.
    velocity = d > 1e-5f ? to / d : vec3(0);
}
