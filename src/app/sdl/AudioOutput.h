#pragma once
// The sound card: an SDL audio device (48 kHz float stereo) whose callback pulls mixed
// samples from a source (the engine's audio system). Silence while no source is set.
#include <cstdint>
#include <functional>
#include <string>

namespace app {

class AudioOutput {
public:
    using Source = std::function<void(float* interleavedStereo, int frames, int sampleRate)>;

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // False with a reason when there is no sound device (the game then runs silent).
    bool Open(std::string* error);
    void Close();
    bool IsOpen() const { return device_ != 0; }
    int SampleRate() const { return sampleRate_; }
    // Swaps the source between two callbacks (never during one).
    void SetSource(Source source);
    // Identifies the current source so callers can tell when it changed.
    const void* SourceKey() const { return sourceKey_; }
    void SetSourceKey(const void* key) { sourceKey_ = key; }

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    uint32_t device_ = 0;
    int sampleRate_ = 48000;
    Source source_;
    const void* sourceKey_ = nullptr;
};

}  // namespace app
