#pragma once
// The game's mixer and its exposed parameters:
//   "Music"        volume of the music group, decibels (0 = as authored, -80 = silent)
//   "SFX"          volume of the sound-effects group, decibels
//   "Cutoff freq"  low-pass cutoff over everything, hertz (22000 = open, 600 = muffled)
// Values are written on the game thread and read by the audio thread without locks.
// Each world has one (AudioMixer::Main(), owned by its AudioSystem); in scene data a mixer
// field names it: "audioMixer": "Main".
#include <atomic>
#include <string_view>

#include "platform/scene/FieldCodec.h"

namespace platform {

// The mixer group an AudioSource plays into.
enum class AudioGroup { SFX = 0, Music = 1 };

class AudioMixer {
public:
    static constexpr std::string_view kMusic = "Music";
    static constexpr std::string_view kSFX = "SFX";
    static constexpr std::string_view kCutoff = "Cutoff freq";
    static constexpr float kSilentDb = -80.f;
    static constexpr float kMaxDb = 20.f;
    static constexpr float kOpenCutoff = 22000.f;
    static constexpr float kMinCutoff = 10.f;

    // False (and nothing changes) for an unknown name or a value that is not a number.
    // Volumes are clamped to [-80, 20] dB, the cutoff to [10, 22000] Hz.
    bool SetFloat(std::string_view name, float value);
    // False (and *value untouched) for an unknown name.
    bool GetFloat(std::string_view name, float* value) const;
    // Back to the default (0 dB, 22000 Hz); false for an unknown name.
    bool ClearFloat(std::string_view name);
    void ResetAll();

    float GroupDb(AudioGroup group) const;
    // The group's gain as a factor: 10^(dB / 20), exactly 0 at -80 dB and while muted.
    float GroupGain(AudioGroup group) const { return Muted() ? 0.f : DbToGain(GroupDb(group)); }
    // Silences everything without touching the exposed parameters (a full-screen ad).
    void SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
    bool Muted() const { return muted_.load(std::memory_order_relaxed); }
    float CutoffHz() const { return cutoff_.load(std::memory_order_relaxed); }

    static float DbToGain(float db);
    static float GainToDb(float gain);

    // The current world's mixer (a spare one when no world exists, never nullptr).
    static AudioMixer* Main();

private:
    std::atomic<float>* Find(std::string_view name);
    const std::atomic<float>* Find(std::string_view name) const;
    std::atomic<float> music_{0.f};
    std::atomic<float> sfx_{0.f};
    std::atomic<float> cutoff_{kOpenCutoff};
    std::atomic<bool> muted_{false};
};

template <>
struct FieldCodec<AudioMixer*> {
    static bool Read(const nlohmann::json& j, AudioMixer*& out, ReadContext& ctx);
    static const char* Expected() { return "the mixer's name \"Main\", or null"; }
};

}  // namespace platform
