#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSynth.h"

#include "platform/audio/WavWriter.h"

#include <algorithm>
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
        const bool stereo = music || name.rfind("jingle_", 0) == 0;
        EXPECT_EQ(clip->Channels(), stereo ? 2 : 1);
        EXPECT_GT(clip->Length(), 0.05f);
        EXPECT_LT(clip->Length(), music ? 120.f : 4.f);
        // A length the table gives before the sound is made is the length it is made with.
        const auto* preset = audio_synth::FindPreset(name);
        ASSERT_NE(preset, nullptr);
        EXPECT_GT(preset->frames, 0u);
        // Nothing is made at load without a sound output.
        if (!AudioClip::SynthesizingAhead()) {
            EXPECT_FALSE(clip->SamplesReady());
        }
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

// What tells one sound from another at a glance: how long it rings, how bright it is and
// how much of it is in its first hundredth of a second.
struct Print {
    float ringSeconds;  // until the level stays 40 dB under the peak
    float brightness;   // zero crossings a second over the first 60 ms
    float attack;       // the share of the energy in the first 10 ms
};

Print PrintOf(const AudioClip& clip) {
    const auto& s = clip.Samples();
    const float rate = static_cast<float>(clip.Frequency());
    float peak = 0.f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    size_t last = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i]) > peak * 0.01f) last = i;
    const size_t early = std::min(s.size(), static_cast<size_t>(0.06f * rate));
    int crossings = 0;
    for (size_t i = 1; i < early; ++i) crossings += (s[i - 1] < 0.f) != (s[i] < 0.f);
    double first = 0.0, all = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        all += static_cast<double>(s[i]) * s[i];
        if (i < static_cast<size_t>(0.01f * rate)) first += static_cast<double>(s[i]) * s[i];
    }
    return {static_cast<float>(last) / rate, static_cast<float>(crossings) / 0.06f,
            static_cast<float>(first / all)};
}

// Two values that differ by a quarter of the larger or more.
bool Apart(float a, float b) {
    return std::abs(a - b) > 0.25f * std::max(a, b);
}

TEST_F(ClipLibrary, EachGunStyleAndEachHitSoundsItsOwnWay) {
    const std::vector<std::vector<std::string>> families = {
        {"gun_pistol", "gun_revolver", "gun_shotgun", "gun_rifle", "gun_automatic"},
        {"hit_body", "hit_head"}};
    for (const auto& names : families) {
        std::vector<Print> prints;
        for (const auto& name : names) {
            auto clip = AudioClip::Load(name);
            ASSERT_NE(clip, nullptr) << name;
            prints.push_back(PrintOf(*clip));
        }
        for (size_t a = 0; a < names.size(); ++a)
            for (size_t b = a + 1; b < names.size(); ++b) {
                const Print& p = prints[a];
                const Print& q = prints[b];
                EXPECT_TRUE(Apart(p.ringSeconds, q.ringSeconds) ||
                            Apart(p.brightness, q.brightness) || Apart(p.attack, q.attack))
                    << names[a] << " and " << names[b] << " sound alike";
            }
    }
    // The head shot is the bright one of the two hits.
    EXPECT_GT(PrintOf(*AudioClip::Load("hit_head")).brightness,
              2.f * PrintOf(*AudioClip::Load("hit_body")).brightness);
}

// Every chapter has its own piece. It must not be heard coming round within a level (half a
// minute to a minute, with the start menu and the end panel around it): it lasts well over
// that, and its sections differ from each other, so it does not repeat one short loop inside.
// It goes round without a seam, the ringing of its last bars folded onto its first, and it is
// mixed with headroom: never clipped, never silent for long.
TEST_F(ClipLibrary, EachChapterHasItsOwnLongSeamlessPieceAtASaneLevel) {
    const char* pieces[] = {"music_dusty_creek", "music_red_rock",      "music_silverlode",
                            "music_iron_horse",  "music_fort_redwater", "music_sidewinder",
                            "music_frostbite",   "music_black_mesa"};
    std::vector<std::vector<float>> loudness;
    for (const char* name : pieces) {
        SCOPED_TRACE(name);
        auto clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->Channels(), 2);
        EXPECT_GE(clip->Length(), 75.f);
        EXPECT_LE(clip->Length(), 105.f);
        const auto& s = clip->Samples();
        const size_t rate = static_cast<size_t>(clip->Frequency());

        // The seam: the step from the last frame to the first is no bigger than the piece's
        // own steps, and the start already rings with what the end left sounding.
        float biggestStep = 0.f;
        for (size_t i = 2; i < s.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 2]));
        for (size_t c = 0; c < 2; ++c) EXPECT_LE(std::abs(s[c] - s[s.size() - 2 + c]), biggestStep);
        double start = 0.0;
        for (size_t i = 0; i < rate / 50 * 2; ++i) start += static_cast<double>(s[i]) * s[i];
        EXPECT_GT(std::sqrt(start / static_cast<double>(rate / 50 * 2)), 1e-4)
            << "the piece starts from silence: its end's tail is not folded onto it";

        // Headroom, and no sample at full scale.
        float peak = 0.f;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, 0.9f);
        EXPECT_GE(peak, 0.5f);

        // The loudness of every half second, left and right together: never near silence,
        // and the whole piece between -30 and -12 dB under full scale.
        const size_t step = rate / 2 * 2;
        std::vector<float> level;
        double all = 0.0;
        for (size_t i = 0; i + step <= s.size(); i += step) {
            double e = 0.0;
            for (size_t k = i; k < i + step; ++k) e += static_cast<double>(s[k]) * s[k];
            all += e;
            level.push_back(static_cast<float>(std::sqrt(e / static_cast<double>(step))));
        }
        const double rmsDb = 10.0 * std::log10(all / static_cast<double>(level.size() * step));
        EXPECT_GT(rmsDb, -30.0);
        EXPECT_LT(rmsDb, -12.0);
        const float quietest = *std::min_element(level.begin(), level.end());
        EXPECT_GT(20.f * std::log10(quietest), -50.f) << "a silent half second";

        // No shift of 8 to 40 seconds brings the piece back onto itself: a piece built from
        // one loop repeated would match its own shape at the loop's length.
        for (size_t shift = 16; shift <= 80 && shift < level.size(); ++shift) {
            double diff = 0.0, sum = 0.0;
            for (size_t i = 0; i + shift < level.size(); ++i) {
                diff += std::abs(level[i] - level[i + shift]);
                sum += level[i];
            }
            EXPECT_GT(diff / sum, 0.12) << "the piece repeats after " << shift / 2.f << " s";
        }
        loudness.push_back(std::move(level));
        AudioClip::ClearCache();  // one piece in memory at a time
    }
    // And each chapter's piece is its own: no two share their shape over the first minute.
    for (size_t a = 0; a < loudness.size(); ++a)
        for (size_t b = a + 1; b < loudness.size(); ++b) {
            double diff = 0.0, sum = 0.0;
            for (size_t i = 0; i < 120; ++i) {
                diff += std::abs(loudness[a][i] - loudness[b][i]);
                sum += loudness[a][i];
            }
            EXPECT_GT(diff / sum, 0.12) << pieces[a] << " and " << pieces[b] << " are alike";
        }
}

TEST(WavWriter, WritesWhatTheClipReaderReadsBackBlockByBlock) {
    const std::string dir = test::ScratchDir("wav_writer");
    const std::vector<float> stereo = {0.f, 0.5f, -0.5f, 0.25f, 1.5f, -2.f, NAN, 0.125f};
    WavWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(dir + "/out.wav", 2, 48000, &error)) << error;
    w.Write(stereo.data(), 1);  // a frame at a time, then the rest
    w.Write(stereo.data() + 2, 3);
    EXPECT_EQ(w.FramesWritten(), 4);
    ASSERT_TRUE(w.Close());
    auto clip = AudioClip::FromWavFile(dir + "/out.wav", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 48000);
    ASSERT_EQ(clip->Frames(), 4);
    // Too loud is clipped to full scale and what is not a number is silence.
    const std::vector<float> expect = {0.f, 0.5f, -0.5f, 0.25f, 1.f, -1.f, 0.f, 0.125f};
    for (size_t i = 0; i < expect.size(); ++i)
        EXPECT_NEAR(clip->Samples()[i], expect[i], 1.f / 16000.f) << i;

    EXPECT_FALSE(WavWriter::WriteFile(dir + "/three.wav", 3, 48000, stereo.data(), 1, &error));
    EXPECT_NE(error.find("1 or 2 channels"), std::string::npos) << error;
    EXPECT_FALSE(
        WavWriter::WriteFile(dir + "/no/such/folder.wav", 1, 48000, stereo.data(), 1, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
