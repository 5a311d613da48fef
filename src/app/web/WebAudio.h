#pragma once
// The browser's sound: OpenAL (Emscripten's, on Web Audio) playing a queue of short buffers
// that the mixer fills on the main thread, a little ahead, every frame. No threads.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

class WebAudio {
public:
    using Source = std::function<void(float* interleavedStereo, int frames, int sampleRate)>;

    WebAudio() = default;
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // False with a reason when the browser offers no audio (the game then runs silent).
    bool Open(std::string* error);
    void Close();
    bool IsOpen() const { return device_ != nullptr; }
    int SampleRate() const { return sampleRate_; }
    void SetSource(Source source) { source_ = std::move(source); }
    // Refills the buffers that have been played. Call every frame.
    void Pump();
    // The page went out of sight (or came back): the sound stops and goes on.
    void SetSuspended(bool suspended);
    // Browsers start sound only from a touch, click or key: call from those.
    static void ResumeOnGesture();

private:
    void Fill(unsigned buffer);
    static constexpr int kBuffers = 6;
    static constexpr int kBufferFrames = 1024;  // 6 x 21 ms ahead at 48 kHz

    void* device_ = nullptr;
    void* context_ = nullptr;
    unsigned source_id_ = 0;
    unsigned buffers_[kBuffers] = {};
    int sampleRate_ = 48000;
    bool suspended_ = false;
    Source source_;
    std::vector<float> mix_;
    std::vector<int16_t> pcm_;
};

}  // namespace app
