#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSynth.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/scene/ContentCheck.h"
#include "platform/storage/Assets.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::vector<int16_t> samples;
    bool extraChunk = false;  // an odd-sized LIST chunk before the data
    bool withData = true;
    int truncateData = 0;  // bytes cut off the end of the file
};

std::string MakeWav(const WavSpec& w) {
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, 16);
    Put16(body, w.format);
    Put16(body, w.channels);
    Put32(body, w.rate);
    Put32(body, w.rate * w.channels * (w.bits / 8));
    Put16(body, static_cast<uint16_t>(w.channels * (w.bits / 8)));
    Put16(body, w.bits);
    if (w.extraChunk) {
        body += "LIST";
        Put32(body, 3);
        body += "abc";
        body.push_back('\0');  // pad byte
    }
    if (w.withData) {
        body += "data";
        Put32(body, static_cast<uint32_t>(w.samples.size() * 2));
        for (int16_t s : w.samples) Put16(body, static_cast<uint16_t>(s));
    }
    std::string file = "RIFF";
    Put32(file, static_cast<uint32_t>(body.size()));
    file += body;
    file.resize(file.size() - static_cast<size_t>(w.truncateData));
    return file;
}

TEST(AudioClip, ReadsSixteenBitPcm) {
    WavSpec w;
    w.channels = 2;
    w.samples = {0, 16384, -32768, 32767, 100, -100};
    w.extraChunk = true;
    std::string error;
    auto clip = AudioClip::FromWav("stereo", MakeWav(w), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Frames(), 3);
    EXPECT_FLOAT_EQ(clip->Samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->Samples()[2], -1.f);
    EXPECT_NEAR(clip->Length(), 3.f / 22050.f, 1e-9f);

    // A file cut short keeps the whole frames it still has.
    w.truncateData = 3;
    clip = AudioClip::FromWav("short", MakeWav(w), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Frames(), 2);
}

TEST(AudioClip, RefusesWhatItCannotPlay) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    auto with = [](auto change) {
        WavSpec w;
        w.samples = {1, 2, 3, 4};
        change(w);
        return MakeWav(w);
    };
    const Case cases[] = {
        {"not a WAV", "hello, this is not audio", "no RIFF/WAVE header"},
        {"empty", "", "no RIFF/WAVE header"},
        {"8-bit", with([](WavSpec& w) { w.bits = 8; }), "8-bit samples"},
        {"float", with([](WavSpec& w) { w.format = 3; }), "16-bit PCM expected"},
        {"six channels", with([](WavSpec& w) { w.channels = 6; }), "6 channels"},
        {"no data", with([](WavSpec& w) { w.withData = false; }), "no data chunk"},
        {"cut in the format", with([](WavSpec& w) {
             w.withData = false;
             w.truncateData = 10;
         }),
         "damaged format chunk"},
        {"silly rate", with([](WavSpec& w) { w.rate = 5; }), "sample rate 5 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(AudioClip::FromWav("bad.wav", c.bytes, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.rfind("bad.wav", 0), 0u) << error;
    }
    std::string error;
    EXPECT_EQ(AudioClip::FromWavFile("/nonexistent/x.wav", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    EXPECT_EQ(AudioClip::Create("odd", 2, 44100, {0.f, 0.f, 0.f}, &error), nullptr);
}

class ClipLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = Assets::Root();
        AudioClip::ClearCache();
    }
    void TearDown() override {
        Assets::SetRoot(oldRoot_);
        AudioClip::ClearCache();
    }
    std::string oldRoot_;
};

TEST_F(ClipLibrary, LoadsByNameOnceAndFilesReplacePresets) {
    std::string error;
    auto a = AudioClip::Load("ui_click", &error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_EQ(AudioClip::Load("ui_click"), a);  // shared, not made again
    EXPECT_EQ(AudioClip::Load("no_such_clip", &error), nullptr);
    EXPECT_NE(error.find("unknown audio clip 'no_such_clip'"), std::string::npos) << error;
    EXPECT_EQ(AudioClip::Load("", &error), nullptr);

    // An authored file of a preset's name is used instead of the preset.
    const std::string root = test::ScratchDir("clip_library");
    std::filesystem::create_directories(root + "/audio");
    WavSpec w;
    w.samples = std::vector<int16_t>(441, 1000);
    std::ofstream(root + "/audio/gun_oneshot.wav", std::ios::binary) << MakeWav(w);
    std::ofstream(root + "/audio/broken.wav", std::ios::binary) << "RIFF....";
    Assets::SetRoot(root);
    AudioClip::ClearCache();
    auto file = AudioClip::Load("gun_oneshot", &error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(file->Frames(), 441);
    EXPECT_EQ(file->Name(), "gun_oneshot");
    EXPECT_EQ(AudioClip::Load("broken", &error), nullptr);
    EXPECT_NE(error.find("broken.wav"), std::string::npos) << error;

    // The content check finds the broken file before anybody plays it.
    for (const auto& c : ContentChecks::All()) {
        if (c.name != "AudioFiles") continue;
        ContentReport report("project");
        c.project({}, report);
        ASSERT_EQ(report.Problems().size(), 1u);
        EXPECT_NE(report.Problems()[0].file.find("broken.wav"), std::string::npos);
        return;
    }
    ADD_FAILURE() << "no AudioFiles check";
}

TEST_F(ClipLibrary, EveryPresetIsADecentSound) {
    for (const std::string& name : AudioClip::Presets()) {
        SCOPED_TRACE(name);
        std::string error;
        auto clip = AudioClip::Load(name, &error);
        ASSERT_NE(clip, nullptr) << error;
        const bool music = name.rfind("music_", 0) == 0;
        EXPECT_EQ(clip->Channels(), music ? 2 : 1);
        EXPECT_GT(clip->Length(), 0.05f);
        EXPECT_LT(clip->Length(), music ? 20.f : 4.f);
        // The length the table gives before the sound is made is the length it is made with.
        const auto* preset = audio_synth::FindPreset(name);
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(audio_synth::Synthesize(*preset).size(),
                  static_cast<size_t>(clip->Frames()) * static_cast<size_t>(clip->Channels()));
        const auto& s = clip->Samples();
        float peak = 0.f;
        double energy = 0.0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LE(peak, 1.f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.01);
    }
}

TEST_F(ClipLibrary, LoopsHaveNoSeamAndPresetsAreRepeatable) {
    for (const char* name : {"fuse", "music_menu", "music_level"}) {
        SCOPED_TRACE(name);
        auto clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr);
        const auto& s = clip->Samples();
        const size_t ch = static_cast<size_t>(clip->Channels());
        // The jump from the last frame back to the first is no bigger than the clip's own
        // steps from one frame to the next.
        float biggestStep = 0.f;
        for (size_t i = ch; i < s.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - ch]));
        for (size_t c = 0; c < ch; ++c)
            EXPECT_LE(std::abs(s[c] - s[s.size() - ch + c]), biggestStep);
    }
    auto first = AudioClip::Load("explosion");
    const std::vector<float> copy = first->Samples();
    AudioClip::ClearCache();
    auto again = AudioClip::Load("explosion");
    EXPECT_NE(again, first);
    EXPECT_EQ(again->Samples(), copy);
}

}  // namespace
