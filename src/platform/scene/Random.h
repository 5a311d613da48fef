#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace platform {

// The game's seeded random generator. Integer ranges exclude their maximum, float ranges
// include it. Same seed, same sequence, on every machine.
class Random {
public:
    static void Seed(uint64_t seed);
    // [min, maxExclusive); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // [min, max], both included.
    static float Range(float min, float max);
    // [0, 1]
    static float Value();
    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 OnUnitSphere();
    static uint64_t NextBits();

private:
    static inline uint64_t s_state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull,
                                         0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
};

}  // namespace platform
