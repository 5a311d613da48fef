#pragma once
#include <vector>

#include "platform/scene/World.h"

namespace platform {

class ParticleSystem;

// Simulates every enabled particle system once a frame (after the components' updates) and
// carries out their stop actions.
class ParticleWorld : public WorldSystem {
public:
    int Order() const override { return 50; }
    void Update(float dt) override;

    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    size_t Count() const;
    // A fresh seed for a system that has none of its own (the same sequence every run).
    uint64_t NextSeed() { return 0x5DEECE66Dull * ++seeds_ + 0x2545F4914F6CDD1Dull; }

private:
    std::vector<ParticleSystem*> systems_;
    std::vector<size_t> due_;  // this frame's stop actions, by place in systems_
    bool iterating_ = false;
    bool dirty_ = false;
    uint64_t seeds_ = 0;
};

}  // namespace platform
