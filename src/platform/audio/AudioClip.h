#pragma once
// Sound data: 32-bit float samples, interleaved when stereo, at the clip's own rate.
//
// AudioClip::Load(name) finds a clip by name, once (later loads share it):
//   1. "name.wav" (or "name" when it ends in .wav) under assets/audio/: a 16-bit PCM WAV
//      file, mono or stereo, any sample rate;
//   2. otherwise a built-in preset of that name (AudioClip::Presets(), made in
//      AudioSynth.cpp): gun shots "gun_pistol", "gun_revolver", "gun_shotgun", "gun_rifle",
//      "gun_automatic", "gun_oneshot", "gun_sniper"; "reload", "empty_click", "explosion",
//      "glass_break", "hit", "hit_body", "hit_head", "footstep", "ui_click", "scope_zoom",
//      "fuse" (a loop), "coin"; the jingles "jingle_win", "jingle_fail"; music loops
//      "music_menu", "music_level" and the chapters' pieces "music_dusty_creek",
//      "music_red_rock", "music_silverlode", "music_iron_horse", "music_fort_redwater",
//      "music_sidewinder", "music_frostbite", "music_black_mesa".
// A file of a preset's name replaces the preset, so authored sounds can take over one by one.
// Short clips are kept for the run; a long one (over a megabyte of samples: the chapters'
// music) only while something holds it (a scene's source, a playing voice), so a campaign
// holds the pieces of the scenes at hand, not every piece it has played.
// In scene data a clip is its name (or null); an unknown name fails the scene's load.
//
// A preset's length is known at once; its samples are made off the game thread. Nothing is
// made until a sound output wants samples (SynthesizeAhead(), which the output calls): from
// then on each preset is made on the sound worker thread as it is loaded (those loaded
// before are queued first; the worker makes shorter clips before longer ones). A run
// without sound output never makes one, unless something asks for a clip's Samples().
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/FieldCodec.h"

namespace platform {

namespace audio_synth {
struct Preset;
}

class AudioClip {
public:
    ~AudioClip();
    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int Frames() const { return frames_; }
    float Length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.f; }
    // The samples, made here if nobody has made them yet (or waited for if the sound worker
    // is at it): not for a frame of play.
    const std::vector<float>& Samples() const;
    // The samples if they are made, else nullptr; never waits (the mixer's view).
    const float* ReadySamples() const {
        return ready_.load(std::memory_order_acquire) ? samples_.data() : nullptr;
    }
    bool SamplesReady() const { return ready_.load(std::memory_order_acquire); }
    // The memory its samples take once made.
    size_t SampleBytes() const;
    // The samples of every clip alive now, in bytes: what the sounds cost in memory.
    static size_t SampleBytesInMemory();

    // A clip from samples in [-1, 1], interleaved when stereo. nullptr (with a reason) for
    // bad channel counts, rates or a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples,
                                             std::string* error = nullptr);
    // A 16-bit PCM WAV file's bytes, or a file on disk.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes,
                                              std::string* error);
    static std::shared_ptr<AudioClip> FromWavFile(const std::string& path, std::string* error);

    // Finds a clip by name as described above (shared and kept once loaded); nullptr with
    // a reason when there is neither a file nor a preset of that name.
    static std::shared_ptr<const AudioClip> Load(std::string_view name,
                                                 std::string* error = nullptr);
    static const std::vector<std::string>& Presets();
    static bool IsPreset(std::string_view name);
    // Forgets every loaded clip (voices that still play keep theirs).
    static void ClearCache();
    // Preset samples are wanted (a sound output is there): every preset clip loaded so far
    // and from now on is made on the sound worker thread. An output turns it on for good;
    // false turns it off again (tests).
    static void SynthesizeAhead(bool on = true);
    static bool SynthesizingAhead();
    // Waits until the sound worker has made everything asked of it so far.
    static void WaitForSynthesis();

private:
    friend struct SynthWorker;
    static std::shared_ptr<AudioClip> FromPreset(std::string name, const audio_synth::Preset& p);
    void MakeSamples() const;

    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    int frames_ = 0;
    // A preset clip until it is made: the maker, run once (on whichever thread gets there
    // first), then ready_.
    const audio_synth::Preset* preset_ = nullptr;
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_{true};
    mutable std::vector<float> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

template <>
struct FieldCodec<AudioClipRef> {
    static bool Read(const nlohmann::json& j, AudioClipRef& out, ReadContext& ctx);
    static const char* Expected() {
        return "an audio clip name (a preset or a WAV file in assets/audio/) or null";
    }
};

}  // namespace platform
