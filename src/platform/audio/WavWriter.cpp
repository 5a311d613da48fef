/*
 * Turns float samples into a 16-bit PCM WAV file, block by block. Open writes a header with a data
 * size of zero to hold the place, Write converts and appends samples while counting frames, and
 * Close returns to the start and writes the header again with the real size. A failed write is
 * remembered until Close reports it.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

void Le16(char* p, uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
void Le32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The 44-byte header of a PCM file holding `dataBytes` bytes of samples.
void Header(char* h, int channels, int rate, uint32_t dataBytes) {
    std::copy_n("RIFF", 4, h);
    // The RIFF size leaves out the tag and this field itself: 44 - 8 = 36, plus the samples.
    Le32(h + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    Le32(h + 16, 16);
    Le16(h + 20, 1);  // PCM
    Le16(h + 22, static_cast<uint16_t>(channels));
    Le32(h + 24, static_cast<uint32_t>(rate));
    Le32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    Le16(h + 32, static_cast<uint16_t>(channels * 2));
    Le16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    Le32(h + 40, dataBytes);
}

}  // namespace

bool WavWriter::Open(const std::string& path, int channels, int sampleRate, std::string* error) {
    Close();
    if ((channels != 1 && channels != 2) || sampleRate < 1000 || sampleRate > 192000) {
        if (error) *error = path + ": a WAV file holds 1 or 2 channels at 1000 to 192000 Hz";
        return false;
    }
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        if (error) *error = path + ": cannot write the file";
        return false;
    }
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    char h[44];
    Header(h, channels, sampleRate, 0);
    file_.write(h, sizeof h);
    rate_ = sampleRate;
    return true;
}

void WavWriter::Write(const float* samples, int frames) {
    if (!file_.is_open() || !samples || frames <= 0) return;
    // The data chunk's size is 32 bits: a recording stops growing just short of 4 GiB.
    const int64_t room = (int64_t{0xFFFFFFFF} - 36) / (2 * channels_) - frames_;
    // A stereo file holds at most 1073741814 frames; those past the limit are dropped.
    frames = static_cast<int>(std::min<int64_t>(frames, room));
    if (frames <= 0) return;
    std::vector<char> bytes(static_cast<size_t>(frames) * static_cast<size_t>(channels_) * 2);
    for (size_t i = 0; i < bytes.size() / 2; ++i) {
        // NaN and infinities become silence, because clamp passes NaN through and lround cannot
        // convert it. Scaling by 32767 keeps both ends within 16 bits: 1 gives 32767, -1 gives
        // -32767.
        const float v = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.f, 1.f) : 0.f;
        Le16(bytes.data() + 2 * i,
             static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.f))));
    }
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file_) failed_ = true;
    frames_ += frames;
}

bool WavWriter::Close() {
    // A second Close, such as the destructor's, writes nothing and repeats the earlier result.
    if (!file_.is_open()) return !failed_;
    char h[44];
    Header(h, channels_, rate_, static_cast<uint32_t>(frames_ * channels_ * 2));
    file_.seekp(0);
    file_.write(h, sizeof h);
    file_.close();
    // Closing flushes buffered bytes, so a full disk may show up only here.
    if (file_.fail()) failed_ = true;
    return !failed_;
}

bool WavWriter::WriteFile(const std::string& path, int channels, int sampleRate,
                          const float* samples, int frames, std::string* error) {
    WavWriter w;
    if (!w.Open(path, channels, sampleRate, error)) return false;
    w.Write(samples, frames);
    if (!w.Close()) {
        if (error) *error = path + ": the file could not be written in full";
        return false;
    }
    return true;
}

}  // namespace platform
