/*
 * Emits, moves and ages the particles of one effect. Play, Stop and the other controls only change
 * state; the work happens in Simulate, which first advances the live particles, then lets
 * RunEmission add new ones, then checks whether the effect has ended. `state_` and `emitting_` are
 * separate because a system can be playing with its emission over while its last particles fly. An
 * ended effect raises a stop action once per play, which TakeStopAction hands to the caller. Every
 * random choice goes through NextFloat, so the order of the draws decides how a seeded effect
 * looks.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ParticleWorld.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

bool FieldCodec<ParticleRange>::Read(const nlohmann::json& j, ParticleRange& out,
                                     ReadContext& ctx) {
    float a = 0, b = 0;
    // A single number becomes a range with equal ends, so At gives that number for any draw.
    if (JsonToFloat(j, a)) {
        out = ParticleRange(a);
        return true;
    }
    if (j.is_array() && j.size() == 2 && JsonToFloat(j[0], a) && JsonToFloat(j[1], b)) {
        out = ParticleRange(a, b);
        return true;
    }
    return ctx.Fail(Expected());
}

RAILSHOT_ENUM(ParticleShapeType, {{"Cone", 0}, {"Sphere", 1}, {"Hemisphere", 2}});
RAILSHOT_ENUM(ParticleSimulationSpace, {{"Local", 0}, {"World", 1}});
RAILSHOT_ENUM(ParticleStopAction, {{"None", 0}, {"Disable", 1}, {"Destroy", 2}});

RAILSHOT_COMPONENT(ParticleSystem) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startDelay", &ParticleSystem::startDelay);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("drag", &ParticleSystem::drag);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("endSize", &ParticleSystem::endSize);
    t.Field("stopAction", &ParticleSystem::stopAction);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    t.Op("Play", &ParticleSystem::Play);
    t.Op("Stop", &ParticleSystem::Stop);
    t.Op("Pause", &ParticleSystem::Pause);
    t.Op("Clear", &ParticleSystem::Clear);
    t.Op("StopEmittingAndClear", &ParticleSystem::StopEmittingAndClear);
    t.Op("Emit", &ParticleSystem::Emit);
}

namespace {
constexpr float kGravity = 9.81f;
constexpr int kMaxCycleSteps = 64;  // cycles simulated in one step at most
}  // namespace

// ------------------------------------------------------------------ control

void ParticleSystem::Play() {
    for (ParticleSystem* p : GetObject()->GetComponentsInChildren<ParticleSystem>()) p->PlaySelf();
}
void ParticleSystem::Stop() {
    for (ParticleSystem* p : GetObject()->GetComponentsInChildren<ParticleSystem>()) p->StopSelf();
}
void ParticleSystem::Pause() {
    // Only playing systems are paused; a stopped one whose last particles are still flying carries
    // on.
    for (ParticleSystem* p : GetObject()->GetComponentsInChildren<ParticleSystem>())
        if (p->state_ == State::Playing) p->state_ = State::Paused;
}
void ParticleSystem::Clear() {
    for (ParticleSystem* p : GetObject()->GetComponentsInChildren<ParticleSystem>())
        p->particles_.clear();
}
void ParticleSystem::StopEmittingAndClear() {
    // Play's armed stop action survives both calls, so the next Simulate finds nothing emitting or
    // alive and makes it due.
    Stop();
    Clear();
}

void ParticleSystem::PlaySelf() {
    // Playing and still emitting: nothing to do. A finished cycle whose particles are still
    // flying starts again.
    if (state_ == State::Playing && emitting_) return;
    // Armed for each play, so the stop action can come due once when this play ends.
    stopArmed_ = true;
    stopDue_ = false;
    // Resuming keeps the delay, cycle time and burst counters, so emission goes on from where it
    // was paused. The restart below resets them but leaves live particles flying.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    state_ = State::Playing;
    emitting_ = true;
    delayLeft_ = std::max(startDelay, 0.f);
    cycleTime_ = 0.f;
    rateCarry_ = 0.f;
    burstNext_.assign(bursts.size(), 0);
}

void ParticleSystem::StopSelf() {
    state_ = State::Stopped;
    emitting_ = false;
}

// ------------------------------------------------------------------ emission

void ParticleSystem::EnsureSeed() {
    // Seeds once, on the first draw. Replaying or re-enabling continues the same sequence, and a
    // later change of randomSeed has no effect.
    if (rng_ != 0) return;
    if (randomSeed != 0)
        rng_ = static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)) * 0x9E3779B97F4A7C15ull;
    else if (World* w = GetWorld())
        rng_ = w->GetSystem<ParticleWorld>()->NextSeed();
    // The generator would stay at zero forever if it started there, so zero is replaced; this also
    // covers a system without a world.
    if (rng_ == 0) rng_ = 0x9E3779B97F4A7C15ull;
}

float ParticleSystem::NextFloat() {
    EnsureSeed();
    // xorshift64*: enough for where sparks fly.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const uint64_t v = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so dividing by 2^24 gives a value from 0 up to but not
    // including 1.
    return static_cast<float>(v >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Emit(int count) {
    EmitMany(count);
}

void ParticleSystem::EmitMany(int count) {
    // At maxParticles the rest of the request is dropped, not kept for later.
    for (int i = 0; i < count && ParticleCount() < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    vec3 pos(0.f), dir(0.f, 0.f, 1.f);
    const float radius = std::max(shapeRadius, 0.f);
    switch (shape) {
        case ParticleShapeType::Cone: {
            // A point of the unit disc sets both where the particle starts on the base and how
            // far from the axis it flies: the rim leaves at the full angle.
            vec2 u;
            // Points of the square outside the disc are drawn again, which keeps the spread even
            // over the disc. The number of draws per particle therefore varies.
            do {
                u = vec2(NextFloat() * 2.f - 1.f, NextFloat() * 2.f - 1.f);
            } while (glm::dot(u, u) > 1.f);
            // Clamped below 90 degrees, where the tangent has no finite value. At 45 degrees the
            // spread is 1, so a rim point u = (1, 0) flies along (1, 0, 1), 45 degrees off the
            // axis.
            const float spread = std::tan(std::clamp(shapeAngle, 0.f, 89.f) * math::kDeg2Rad);
            pos = vec3(u * radius, 0.f);
            dir = glm::normalize(vec3(u * spread, 1.f));
            break;
        }
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            vec3 v;
            float len2;
            do {
                v = vec3(NextFloat() * 2.f - 1.f, NextFloat() * 2.f - 1.f, NextFloat() * 2.f - 1.f);
                // Points very near the centre are rejected too, as they give no reliable direction
                // when divided by their length.
                len2 = glm::dot(v, v);
            } while (len2 > 1.f || len2 < 1e-6f);
            // Folding the lower half upwards keeps the distribution even without further draws.
            if (shape == ParticleShapeType::Hemisphere) v.z = std::abs(v.z);
            dir = v / std::sqrt(len2);
            pos = v * radius;
            break;
        }
    }
    Particle p;
    p.lifetime = startLifetime.At(NextFloat());
    p.size = startSize.At(NextFloat());
    const float speed = startSpeed.At(NextFloat());
    p.color = startColor;
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        // Only the rotation is applied to the velocity, so scaling the object does not change the
        // particles' speed.
        p.velocity = transform().Rotation() * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

// Bursts and the steady rate over one step, cycle by cycle.
void ParticleSystem::RunEmission(float dt) {
    // Time left after the delay still emits: with 0.05 s of delay left and a step of 0.08 s, 0.03
    // s goes to emission.
    if (delayLeft_ > 0.f) {
        const float used = std::min(delayLeft_, dt);
        delayLeft_ -= used;
        dt -= used;
        if (delayLeft_ > 0.f) return;
    }
    const float cycle = std::max(duration, 0.01f);
    // The list can change size while playing; the counters are then restarted to match it before
    // they are indexed.
    if (burstNext_.size() != bursts.size()) burstNext_.assign(bursts.size(), 0);
    // One pass covers at most the rest of a cycle: a looping 1 s cycle at its start with dt 2.5
    // runs steps of 1, 1 and 0.5. Time beyond the pass limit is dropped.
    for (int guard = 0; dt > 0.f && emitting_ && guard < kMaxCycleSteps; ++guard) {
        const float step = std::min(dt, cycle - cycleTime_);
        const float from = cycleTime_, to = cycleTime_ + step;
        for (size_t k = 0; k < bursts.size(); ++k) {
            const ParticleBurst& b = bursts[k];
            // A positive interval makes each repeat later than the last, so a burst with cycles 0
            // reaches the end of the cycle and the loop ends.
            const float interval = std::max(b.interval, 1e-4f);
            for (;;) {
                const int n = burstNext_[k];
                if (b.cycles > 0 && n >= b.cycles) break;
                const float at = b.time + static_cast<float>(n) * interval;
                // The step covers times from `from` up to but not including `to`, so a burst on
                // the boundary fires in one step only, and a burst at time 0 fires in the first.
                if (at >= to || at >= cycle) break;
                ++burstNext_[k];
                // Repeats already behind the current time, as after a counter restart in
                // mid-cycle, are counted but not emitted.
                if (at < from) continue;
                if (b.probability >= 1.f || NextFloat() < b.probability) EmitMany(b.count);
            }
        }
        // The fraction is carried over so that low rates still emit: 10 per second at 0.016 s adds
        // 0.16 a step, so the seventh step reaches 1.12, emits one and keeps 0.12.
        rateCarry_ += std::max(rateOverTime, 0.f) * step;
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        EmitMany(n);
        cycleTime_ = to;
        dt -= step;
        if (cycleTime_ >= cycle) {
            if (looping) {
                cycleTime_ = 0.f;
                std::fill(burstNext_.begin(), burstNext_.end(), 0);
            } else {
                cycleTime_ = cycle;
                emitting_ = false;
            }
        }
    }
}

// ------------------------------------------------------------------ simulation

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that a NaN dt is turned away along with zero and negative ones.
    if (state_ == State::Paused || !(dt > 0.f)) return;
    // A system at rest (nothing alive, nothing to emit, no stop action waiting) has nothing to
    // do; its placement is not even read (every enemy carries one that waits for its blast).
    if (particles_.empty() && !emitting_ && state_ != State::Playing && !stopArmed_) return;
    vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    if (simulationSpace == ParticleSimulationSpace::Local)
        gravity = glm::inverse(transform().Rotation()) * gravity;
    // The clamp stops a large drag or a long step from reversing the velocity: drag 2 at 0.1 s
    // keeps 0.8, drag 20 keeps 0.
    const float keep = std::clamp(1.f - drag * dt, 0.f, 1.f);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so removal is cheap but order is not kept; `i`
            // stays put because the moved particle has not been advanced yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission follows the movement, so new particles stay at their birth place with age 0 until
    // the next step.
    if (emitting_ && state_ == State::Playing) RunEmission(dt);
    if (!emitting_ && particles_.empty()) {
        // A non-looping system that ran out becomes stopped here; one ended by Stop already is,
        // and only its stop action is left to handle.
        if (state_ == State::Playing) state_ = State::Stopped;
        if (stopArmed_) {
            stopArmed_ = false;
            if (stopAction != ParticleStopAction::None) stopDue_ = true;
        }
    }
}

// Reading clears the flag, so each stop action is reported once.
bool ParticleSystem::TakeStopAction() {
    const bool due = stopDue_;
    stopDue_ = false;
    return due;
}

vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World
               ? p.position
               : transform().TransformPoint(p.position);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    // A lifetime of zero counts as the end of life, which avoids dividing by it.
    const float t = p.lifetime > 0.f ? math::Clamp01(p.age / p.lifetime) : 1.f;
    // The tint runs from white, which changes nothing, to endColor: with an end alpha of 0, a
    // particle at half its life has half its birth alpha.
    const Color m = Color::Lerp(Color::White(), endColor, t);
    return {p.color.r * m.r, p.color.g * m.g, p.color.b * m.b, p.color.a * m.a};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = p.lifetime > 0.f ? math::Clamp01(p.age / p.lifetime) : 1.f;
    // The factor runs from 1 to endSize: a size of 2 with endSize 0.5 is 2 * 0.75 = 1.5 at half
    // life.
    return p.size * math::LerpUnclamped(1.f, endSize, t);
}

void ParticleSystem::OnEnable() {
    GetWorld()->GetSystem<ParticleWorld>()->Register(this);
    // Only this system starts; systems on child objects are not played from here.
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // A hidden effect is gone, not frozen: it starts afresh when shown again.
    StopSelf();
    particles_.clear();
    // Disabling is not a natural end, so an armed or due stop action is dropped rather than
    // carried out later.
    stopArmed_ = stopDue_ = false;
    if (ParticleWorld* w = GetWorld()->FindSystem<ParticleWorld>()) w->Unregister(this);
}

}  // namespace platform
