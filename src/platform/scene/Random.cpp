/*
 * Turns one shared four-word state into random integers, floats and points. NextBits advances that
 * state and the other draws go through it, so an extra call anywhere changes what later calls
 * return. Seed refills the state and restarts the sequence.
 */
#include "platform/scene/Random.h"

#include <cmath>

namespace platform {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix advances seed through its reference, so the four words differ and cannot all be
    // zero, a state xoshiro would never leave.
    for (auto& s : s_state) s = SplitMix(seed);
}

// xoshiro256**: fast, and the same everywhere (std distributions are not).
uint64_t Random::NextBits() {
    uint64_t* s = s_state;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because the span may not fit an int: -2000000000 to 2000000000 gives
    // 4000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextBits() % span));
}

float Random::Value() {
    // 24 random bits over [0, 2^24], so that both ends can come up.
    const uint64_t v = NextBits() % ((1ull << 24) + 1);
    return static_cast<float>(v) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        // Rejecting points outside the ball keeps the spread even; scaling them inward would crowd
        // some directions. The number of draws used therefore varies.
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float l = glm::length(p);
        if (l > 1e-4f) return p / l;
    }
}

}  // namespace platform
