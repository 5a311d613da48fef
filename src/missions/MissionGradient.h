#pragma once
// A colour scale for the mission counters: colour keys at times 0..1, sampled with linear
// blending between them at a parameter clamped to 0..1. Scene data:
//   "_gradientColor": {"keys": [{"time": 0, "color": "#e53935"}, {"time": 1, "color": "#43a047"}]}
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Record.h"

struct MissionGradientKey {
    float time = 0.f;
    platform::Color color = platform::Color::White();
    static void Reflect(platform::RecordBuilder<MissionGradientKey>& r);
};

struct MissionGradient {
    std::vector<MissionGradientKey> keys;

    platform::Color Evaluate(float t) const;
    static void Reflect(platform::RecordBuilder<MissionGradient>& r);
};
