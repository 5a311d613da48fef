#pragma once
// The mixing engine. Game code talks to it through AudioSource; the window backend feeds
// the sound card from Render().
//
// Threads: Play/Stop/parameter changes happen on the game thread and reach the mixer
// through a lock-free command ring; the mixer answers "voice finished" through a second
// ring. Render() takes no lock and allocates nothing, so the SDL audio callback may call
// it at any time while the game runs. The backend calls AttachOutput(rate) before it
// starts the device and DetachOutput() after it has closed it (before the world goes).
//
// Headless (no output attached) the same mixer runs on the game thread after each frame's
// late updates, advancing every voice by the frame's unscaled time at 48 kHz without
// producing samples: voices start, loop, pause and end exactly as they would be heard.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SpscQueue.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"

namespace platform {

class AudioSource;

// A playing sound: slot and generation; 0 is no voice.
using VoiceId = uint64_t;

class AudioSystem : public WorldSystem {
public:
    static constexpr int kMaxVoices = 96;
    static constexpr int kHeadlessRate = 48000;

    AudioSystem() = default;
    ~AudioSystem() override = default;
    int Order() const override { return 200; }
    void LateUpdate(float dt) override;

    AudioMixer& Mixer() { return mixer_; }
    const AudioMixer& Mixer() const { return mixer_; }

    // --- Game thread (AudioSource calls these)
    // Starts `clip` for `source` (its volume, pitch, loop, mute and group apply every
    // frame); 0 when the clip is missing or every voice is busy (a warning is logged).
    VoiceId Start(AudioSource* source, const AudioClipRef& clip, float volumeScale, bool oneShot);
    void Stop(VoiceId voice);
    void StopAllOf(const AudioSource* source);
    void SetPausedAllOf(const AudioSource* source, bool paused);
    // Started, and neither ended nor stopped yet (paused voices count).
    bool IsActive(VoiceId voice) const;
    int ActiveVoiceCount() const;
    int ActiveVoiceCountOf(const AudioSource* source) const;

    // --- Output
    void AttachOutput(int sampleRate);
    void DetachOutput();
    bool OutputAttached() const { return attached_.load(std::memory_order_acquire); }
    int OutputRate() const { return outputRate_; }
    // Mixes `frames` stereo frames into interleavedStereo (L, R, L, R...), applying the
    // group volumes and the low-pass of the mixer. nullptr advances the voices without
    // producing samples. Safe to call from the audio thread.
    void Render(float* interleavedStereo, int frames, int sampleRate);

private:
    struct Command {
        enum Kind : uint8_t { Begin, Change, End } kind = Begin;
        uint8_t group = 0;
        bool loop = false;
        bool paused = false;
        uint16_t slot = 0;
        uint32_t gen = 0;
        const AudioClip* clip = nullptr;  // kept alive by the game's side of the voice
        int frames = 0;
        int channels = 1;
        int rate = 44100;
        float gain = 1.f;
        float pitch = 1.f;
        float pan = 0.f;
    };
    struct Freed {
        uint16_t slot = 0;
        uint32_t gen = 0;
    };
    // The game's view of a slot; the slot is reused only after the mixer has freed it.
    struct GameVoice {
        uint32_t gen = 0;
        bool busy = false;
        bool live = false;
        bool oneShot = false;
        bool paused = false;
        float scale = 1.f;
        AudioClipRef clip;
        Handle source;
        AudioGroup group = AudioGroup::SFX;
        float sentGain = -1.f, sentPitch = -1.f, sentPan = 0.f;
        bool sentLoop = false, sentPaused = false;
    };
    // The mixer's view of a slot (touched only inside Render).
    struct MixVoice {
        bool on = false;
        bool fresh = false;
        uint32_t gen = 0;
        const AudioClip* clip = nullptr;
        const float* data = nullptr;  // the clip's samples once they are made
        int frames = 0;
        int channels = 1;
        int rate = 44100;
        double pos = 0.0;
        float gain = 1.f, pitch = 1.f, pan = 0.f;
        bool loop = false, paused = false;
        uint8_t group = 0;
        float curL = 0.f, curR = 0.f;
    };
    struct Biquad {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float z1[2] = {0, 0}, z2[2] = {0, 0};
        void SetLowPass(float cutoff, float rate);
        float Run(int ch, float x) {
            const float y = b0 * x + z1[ch];
            z1[ch] = b1 * x - a1 * y + z2[ch];
            z2[ch] = b2 * x - a2 * y;
            return y;
        }
    };

    static VoiceId MakeId(int slot, uint32_t gen) {
        return (static_cast<uint64_t>(gen) << 16) | static_cast<uint64_t>(slot + 1);
    }
    const GameVoice* Lookup(VoiceId id, int* slot = nullptr) const;
    void Send(const Command& c);
    void FlushOverflow();
    void DrainFreed();
    void SyncVoices();
    void Finish(int slot, MixVoice& v);
    void ComputeParams(const GameVoice& g, const AudioSource& s, float* gain, float* pitch,
                       float* pan, bool* loop) const;

    AudioMixer mixer_;
    std::array<GameVoice, kMaxVoices> game_{};
    std::deque<Command> overflow_;  // game thread only: commands the ring had no room for
    SpscQueue<Command, 1024> commands_;
    SpscQueue<Freed, 256> freed_;
    double headlessCarry_ = 0.0;
    int outputRate_ = 0;
    std::atomic<bool> attached_{false};
    double lastWarning_ = -1e9;

    // Render side.
    std::atomic_flag rendering_;  // clear when constructed (C++20)
    std::array<MixVoice, kMaxVoices> mix_{};
    float cutoff_ = AudioMixer::kOpenCutoff;
    float filterCutoff_ = -1.f;
    int filterRate_ = 0;
    Biquad filter_;
};

}  // namespace platform
