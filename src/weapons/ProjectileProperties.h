#pragma once
// What the arc predictor needs to know about a throw: where it starts, which way it goes,
// how hard (the impulse), and the mass and drag of what is thrown.
#include "platform/scene/Math.h"

struct ProjectileProperties {
    platform::vec3 direction{0, 0, 1};
    platform::vec3 initialPosition{0};
    float initialSpeed = 0.f;  // the impulse given at release
    float mass = 1.f;
    float drag = 0.f;
};
