#pragma once
// Writes 16-bit PCM WAV files, all at once or a block at a time (the headless mixer's
// recording). Samples are floats in [-1, 1], interleaved when stereo; louder ones are
// clipped. The header's sizes are filled in when the file is closed.
#include <cstdint>
#include <fstream>
#include <string>

namespace platform {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False with a reason when the file cannot be made or the format is not 1 or 2
    // channels at 1000 to 192000 Hz.
    bool Open(const std::string& path, int channels, int sampleRate, std::string* error);
    // Appends `frames` frames (frames × channels samples).
    void Write(const float* samples, int frames);
    // Finishes the header; false when anything could not be written.
    bool Close();
    bool IsOpen() const { return file_.is_open(); }
    int64_t FramesWritten() const { return frames_; }

    static bool WriteFile(const std::string& path, int channels, int sampleRate,
                          const float* samples, int frames, std::string* error);

private:
    std::ofstream file_;
    int channels_ = 0;
    int rate_ = 0;
    int64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace platform
