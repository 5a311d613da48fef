#pragma once
// The built-in sounds. Each preset is made from a fixed seed (its name), so it sounds the
// same on every machine and every run. Its length is known without making it: the mixer
// can time a sound whose samples were never made (a run without sound output).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio_synth {

constexpr int kRate = 44100;

struct Rng;

struct Preset {
    std::string_view name;
    int channels = 1;
    size_t frames = 0;
    std::vector<float> (*make)(Rng& rng) = nullptr;
};

const std::vector<std::string>& PresetNames();
// nullptr when there is no preset of that name.
const Preset* FindPreset(std::string_view name);
// The preset's samples, interleaved: `frames` x `channels` of them (a row whose maker made
// another length is a mistake in the table). A few milliseconds for an effect, about 0.1 s
// for a music loop.
std::vector<float> Synthesize(const Preset& preset);

}  // namespace platform::audio_synth
