#pragma once
// A particle effect (muzzle flashes, blood, dust, sparks). It is simulated by ParticleWorld
// every frame, headless too, so effects behave the same in tests; the window only draws the
// live particles. Particles draw from the system's own seeded generator, never from the
// game's Random, so adding an effect never changes what the game rolls.
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Math.h"
#include "platform/scene/Record.h"

namespace platform {

// A constant or a range to draw from evenly: a number or [min, max] in scene data.
struct ParticleRange {
    float min = 0.f;
    float max = 0.f;
    ParticleRange() = default;
    ParticleRange(float v) : min(v), max(v) {}
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    float At(float t) const { return min + (max - min) * t; }
};
template <>
struct FieldCodec<ParticleRange> {
    static bool Read(const nlohmann::json& j, ParticleRange& out, ReadContext& ctx);
    static const char* Expected() { return "a number or [min, max]"; }
};

// `count` particles at `time` seconds into each cycle, repeated `cycles` times (0: until
// the cycle ends) every `interval` seconds, each repeat happening with `probability`.
struct ParticleBurst {
    float time = 0.f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
    float probability = 1.f;
    static void Reflect(RecordBuilder<ParticleBurst>& r) {
        r.Field("time", &ParticleBurst::time)
            .Field("count", &ParticleBurst::count)
            .Field("cycles", &ParticleBurst::cycles)
            .Field("interval", &ParticleBurst::interval)
            .Field("probability", &ParticleBurst::probability);
    }
};

// Where particles start, in the object's space: a cone opening along +z from a disc of
// shapeRadius (shapeAngle is its half-angle), a ball of shapeRadius with particles flying
// outwards, or the +z half of that ball.
enum class ParticleShapeType { Cone = 0, Sphere = 1, Hemisphere = 2 };
// Local: particles move with the object. World: once emitted they stay where they are.
enum class ParticleSimulationSpace { Local = 0, World = 1 };
// What happens once the system has stopped and its last particle died.
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };

struct Particle {
    vec3 position{0.f};  // in the simulation space
    vec3 velocity{0.f};
    Color color = Color::White();  // at birth
    float size = 1.f;              // at birth
    float age = 0.f;
    float lifetime = 1.f;
};

class ParticleSystem : public Component {
public:
    float duration = 5.f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;  // plays whenever the object is enabled
    float startDelay = 0.f;
    ParticleRange startLifetime{5.f};
    ParticleRange startSpeed{5.f};
    ParticleRange startSize{1.f};
    Color startColor = Color::White();
    float gravityModifier = 0.f;  // times 9.81 downwards
    float drag = 0.f;             // velocity *= clamp(1 - drag * dt, 0, 1)
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float rateOverTime = 10.f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShapeType shape = ParticleShapeType::Cone;
    float shapeAngle = 25.f;
    float shapeRadius = 1.f;
    Color endColor = Color::White();  // multiplies the colour by the end of each life
    float endSize = 1.f;              // multiplies the size by the end of each life
    ParticleStopAction stopAction = ParticleStopAction::None;
    int randomSeed = 0;  // 0: a seed of the world's choosing (still the same every run)
    bool useUnscaledTime = false;

    // These act on the child objects' particle systems too, as effects are built from
    // several. Play restarts a stopped system (a paused one resumes); Stop ends emission
    // and lets the live particles finish; Clear removes the live particles.
    void Play();
    void Stop();
    void Pause();
    void Clear();
    void StopEmittingAndClear();
    // Emits at once, whatever the state (this system only).
    void Emit(int count);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsEmitting() const { return emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds into the current cycle.
    float CycleTime() const { return cycleTime_; }

    // For drawing: a particle's world position, colour and size now.
    vec3 WorldPosition(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Advances the simulation by dt seconds (ParticleWorld calls this every frame).
    void Simulate(float dt);
    // Set once the stop action is due (ParticleWorld carries it out after the step).
    bool TakeStopAction();

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    void PlaySelf();
    void StopSelf();
    void EmitOne();
    void EmitMany(int count);
    void RunEmission(float dt);
    float NextFloat();
    void EnsureSeed();

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool stopArmed_ = false;
    bool stopDue_ = false;
    float delayLeft_ = 0.f;
    float cycleTime_ = 0.f;
    float rateCarry_ = 0.f;
    std::vector<int> burstNext_;
    std::vector<Particle> particles_;
    uint64_t rng_ = 0;
};

}  // namespace platform
