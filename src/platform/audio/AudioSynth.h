#pragma once
// The built-in sounds, synthesised when first loaded (AudioClip::Load). Each preset is
// made from a fixed seed, so a preset sounds the same on every machine and every run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AudioClip;

namespace audio_synth {

constexpr int kRate = 44100;

const std::vector<std::string>& PresetNames();
// nullptr when there is no preset of that name.
std::shared_ptr<AudioClip> Synthesize(std::string_view name);

}  // namespace audio_synth
}  // namespace platform
