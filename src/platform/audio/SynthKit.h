#pragma once
// The building blocks of the built-in sounds (AudioSynth.cpp, AudioMusic.cpp): a seeded
// generator, a filter, envelopes, band-limited oscillators and a few percussive strokes.
// Internal to src/platform/audio/.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSynth.h"

namespace platform::audio_synth {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kPi;
constexpr float kFs = static_cast<float>(kRate);

// ---------------------------------------------------------------- building blocks

// A small generator of our own: presets must not depend on (or disturb) the game's Random.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x1234567u) {}
    uint32_t Bits() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float Uniform() { return static_cast<float>(Bits() >> 8) / 16777216.f; }  // [0, 1)
    float Noise() { return Uniform() * 2.f - 1.f; }                           // [-1, 1)
    float Range(float a, float b) { return a + (b - a) * Uniform(); }
};

inline uint32_t SeedOf(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Topology-preserving state-variable filter: low, band and high pass at once, stable
// while its cutoff sweeps.
struct Svf {
    float ic1 = 0.f, ic2 = 0.f;
    float lp = 0.f, bp = 0.f, hp = 0.f;
    void Run(float x, float cutoff, float q) {
        // Most filters hold their cutoff: the coefficients are worked out only when it moves.
        if (cutoff != cutoff_ || q != q_) {
            cutoff_ = cutoff;
            q_ = q;
            const float g = std::tan(kPi * std::clamp(cutoff, 10.f, kFs * 0.45f) / kFs);
            k_ = 1.f / std::max(q, 0.05f);
            a1_ = 1.f / (1.f + g * (g + k_));
            a2_ = g * a1_;
            a3_ = g * a2_;
        }
        const float v3 = x - ic2;
        const float v1 = a1_ * ic1 + a2_ * v3;
        const float v2 = ic2 + a2_ * ic1 + a3_ * v3;
        ic1 = 2.f * v1 - ic1;
        ic2 = 2.f * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = x - k_ * v1 - v2;
    }
    float Low(float x, float fc, float q = 0.707f) { return Run(x, fc, q), lp; }
    float Band(float x, float fc, float q = 0.707f) { return Run(x, fc, q), bp; }
    float High(float x, float fc, float q = 0.707f) { return Run(x, fc, q), hp; }

private:
    float cutoff_ = -1.f, q_ = -1.f;
    float k_ = 0.f, a1_ = 0.f, a2_ = 0.f, a3_ = 0.f;
};

// Rises over `attack` seconds, then falls exponentially with time constant `decay`.
inline float Env(float t, float attack, float decay) {
    if (t < 0.f) return 0.f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Band-limited saw and square (polyBLEP), so low notes do not fizz.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}
inline float Saw(float phase, float dt) {
    return 2.f * phase - 1.f - PolyBlep(phase, dt);
}
inline float Square(float phase, float dt) {
    float v = phase < 0.5f ? 1.f : -1.f;
    v += PolyBlep(phase, dt);
    v -= PolyBlep(std::fmod(phase + 0.5f, 1.f), dt);
    return v;
}

inline float Midi(int note) {
    return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f);
}

using Mono = std::vector<float>;

inline Mono MakeMono(float seconds) {
    return Mono(static_cast<size_t>(seconds * kFs), 0.f);
}
inline int At(float seconds) {
    return static_cast<int>(seconds * kFs);
}

inline void Add(Mono& b, int i, float v) {
    if (i >= 0 && i < static_cast<int>(b.size())) b[static_cast<size_t>(i)] += v;
}

// Soft saturation, normalised so that 1 stays 1.
inline void Drive(Mono& b, float drive) {
    if (drive <= 0.f) return;
    const float norm = 1.f / std::tanh(drive);
    for (float& v : b) v = std::tanh(v * drive) * norm;
}

// Scales to a peak level and fades the last milliseconds so the end never clicks.
inline void Finish(std::vector<float>& b, float peak, int channels = 1, bool fadeOut = true) {
    float m = 0.f;
    for (float v : b) m = std::max(m, std::abs(v));
    if (m > 1e-9f)
        for (float& v : b) v *= peak / m;
    if (!fadeOut) return;
    const size_t fade =
        std::min(b.size() / static_cast<size_t>(channels), static_cast<size_t>(kFs * 0.006f));
    const size_t frames = b.size() / static_cast<size_t>(channels);
    for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        for (int c = 0; c < channels; ++c)
            b[(frames - 1 - i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] *= g;
    }
}

inline void Echo(Mono& b, float delay, float level) {
    const size_t d = static_cast<size_t>(delay * kFs);
    if (d == 0 || level <= 0.f) return;
    for (size_t i = d; i < b.size(); ++i) b[i] += b[i - d] * level;
}

// A metallic click: a tick of bright noise with two short resonant pings.
inline void Click(Mono& b, float start, float f1, float f2, float level, Rng& rng,
                  float ring = 0.025f) {
    Svf hp;
    const int s = At(start);
    const int n = At(ring * 6.f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kFs;
        const float tick = hp.High(rng.Noise(), 2500.f) * Env(t, 0.0003f, 0.0025f);
        const float ping = std::sin(kTwoPi * f1 * t) * Env(t, 0.0005f, ring) * 0.6f +
                           std::sin(kTwoPi * f2 * t) * Env(t, 0.0005f, ring * 0.6f) * 0.4f;
        Add(b, s + i, (tick + ping) * level);
    }
}

// A sine whose pitch falls from f0 to f1 (time constant `glide`).
inline void Thump(Mono& b, float start, float f0, float f1, float glide, float decay, float level) {
    const int s = At(start);
    const int n = At(decay * 7.f);
    float phase = 0.f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kFs;
        const float f = f1 + (f0 - f1) * std::exp(-t / glide);
        phase += f / kFs;
        phase -= std::floor(phase);
        Add(b, s + i, std::sin(kTwoPi * phase) * Env(t, 0.001f, decay) * level);
    }
}

// The longer pieces and the jingles (AudioMusic.cpp), interleaved stereo at kRate. Their
// lengths are fixed here, so the preset table knows them without making the sound.
constexpr float kJingleWinSeconds = 3.4f;
constexpr float kJingleFailSeconds = 3.6f;
// Sample frames of a piece of `seconds`.
inline size_t PieceFramesOf(float seconds) {
    return static_cast<size_t>(std::lround(seconds * kFs));
}

// A chapter's piece: its tempo, its length in bars and the beats of a bar. The band plays
// it and the preset table times it from these, so the two always agree.
struct PieceShape {
    float bpm;
    int bars;
    int beatsPerBar = 4;
    float Seconds() const {
        return 60.f / bpm * static_cast<float>(beatsPerBar) * static_cast<float>(bars);
    }
    size_t Frames() const { return PieceFramesOf(Seconds()); }
};
constexpr PieceShape kDustyCreek{104.f, 44};     // the town: A minor, a trot
constexpr PieceShape kRedRock{72.f, 36, 3};      // the canyon: D major, a slow waltz
constexpr PieceShape kSilverlode{84.f, 32};      // the mine: C minor, bells and a drone
constexpr PieceShape kIronHorse{144.f, 52};      // the railway: G major, the train's beat
constexpr PieceShape kFortRedwater{116.f, 40};   // the fort: B flat major, a march
constexpr PieceShape kSidewinder{150.f, 68, 3};  // the desert camp: E Phrygian, fast 3/4
constexpr PieceShape kFrostbite{66.f, 22};       // the snow pass: F sharp minor, sparse
constexpr PieceShape kBlackMesa{126.f, 44};      // the stronghold: D minor, the finale

std::vector<float> MusicDustyCreek();
std::vector<float> MusicRedRock();
std::vector<float> MusicSilverlode();
std::vector<float> MusicIronHorse();
std::vector<float> MusicFortRedwater();
std::vector<float> MusicSidewinder();
std::vector<float> MusicFrostbite();
std::vector<float> MusicBlackMesa();
std::vector<float> JingleWin();
std::vector<float> JingleFail();

}  // namespace platform::audio_synth
