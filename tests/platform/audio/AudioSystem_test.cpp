#include "platform/audio/AudioSystem.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Registry.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

constexpr int kRate = 48000;

AudioClipRef Sine(float hz, float seconds, float level = 0.5f, int rate = 44100) {
    std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = level *
               std::sin(2.f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return AudioClip::Create("sine", 1, rate, std::move(s));
}

class AudioTest : public ::testing::Test {
protected:
    AudioSystem* Sys() { return tw.world.GetSystem<AudioSystem>(); }
    AudioMixer& Mixer() { return Sys()->Mixer(); }
    AudioSource* MakeSource(const AudioClipRef& clip, AudioGroup group = AudioGroup::SFX,
                            bool loop = true, const std::string& name = "Speaker") {
        Object* o = tw.Create(name);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clip;
        s->output = group;
        s->loop = loop;
        return s;
    }
    // RMS of the left channel over `blocks` blocks of 512 frames, after `warmup` blocks
    // (gain and cutoff glides settle there).
    double Rms(int blocks = 40, int warmup = 8) {
        std::vector<float> buf(512 * 2);
        double sum = 0.0;
        size_t n = 0;
        for (int b = 0; b < warmup + blocks; ++b) {
            Sys()->Render(buf.data(), 512, kRate);
            if (b < warmup) continue;
            for (int i = 0; i < 512; ++i) sum += static_cast<double>(buf[2 * i]) * buf[2 * i];
            n += 512;
        }
        return std::sqrt(sum / static_cast<double>(n));
    }
    test::TestWorld tw;
};

// ------------------------------------------------------------------ the mixer

TEST_F(AudioTest, MixerParametersInDecibelsAndHertz) {
    AudioMixer& m = Mixer();
    EXPECT_EQ(AudioMixer::Main(), &m);
    float v = 123.f;
    ASSERT_TRUE(m.GetFloat("Music", &v));
    EXPECT_FLOAT_EQ(v, 0.f);
    ASSERT_TRUE(m.GetFloat("Cutoff freq", &v));
    EXPECT_FLOAT_EQ(v, 22000.f);

    EXPECT_TRUE(m.SetFloat("Music", -80.f));
    EXPECT_TRUE(m.SetFloat("SFX", -6.0206f));
    EXPECT_TRUE(m.SetFloat("Cutoff freq", 600.f));
    m.GetFloat("Music", &v);
    EXPECT_FLOAT_EQ(v, -80.f);
    EXPECT_EQ(m.GroupGain(AudioGroup::Music), 0.f);
    EXPECT_NEAR(m.GroupGain(AudioGroup::SFX), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(m.CutoffHz(), 600.f);

    // Unknown names and non-numbers are refused and change nothing.
    v = 7.f;
    EXPECT_FALSE(m.SetFloat("Master", 0.f));
    EXPECT_FALSE(m.GetFloat("music", &v));
    EXPECT_FLOAT_EQ(v, 7.f);
    EXPECT_FALSE(m.SetFloat("SFX", std::nanf("")));
    EXPECT_TRUE(tw.Logged("no exposed parameter 'Master'"));

    // Out-of-range values are held to what the mixer can do.
    m.SetFloat("Music", -300.f);
    m.GetFloat("Music", &v);
    EXPECT_FLOAT_EQ(v, -80.f);
    m.SetFloat("Cutoff freq", 90000.f);
    EXPECT_FLOAT_EQ(m.CutoffHz(), 22000.f);
    EXPECT_TRUE(m.ClearFloat("Music"));
    EXPECT_FLOAT_EQ(m.GroupDb(AudioGroup::Music), 0.f);

    EXPECT_FLOAT_EQ(AudioMixer::DbToGain(0.f), 1.f);
    EXPECT_EQ(AudioMixer::DbToGain(-80.f), 0.f);
    EXPECT_NEAR(AudioMixer::GainToDb(0.5f), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(AudioMixer::GainToDb(0.f), -80.f);

    // A fresh world starts with a fresh mixer.
    {
        World other;
        float music = 1.f;
        AudioMixer::Main()->GetFloat("Music", &music);
        EXPECT_FLOAT_EQ(music, 0.f);
    }
}

TEST_F(AudioTest, MusicGroupAtMinus80IsSilentWhileEffectsPlayOn) {
    Sys()->AttachOutput(kRate);
    AudioSource* music = MakeSource(Sine(440.f, 1.f), AudioGroup::Music, true, "Music");
    music->Play();
    const double full = Rms();
    EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.02);

    Mixer().SetFloat("Music", -80.f);
    EXPECT_EQ(Rms(), 0.0);
    EXPECT_TRUE(music->IsPlaying());  // muted, not stopped

    Mixer().SetFloat("Music", -6.0206f);
    EXPECT_NEAR(Rms(), full * 0.5, 0.01);

    Mixer().SetFloat("Music", -80.f);
    AudioSource* shot = MakeSource(Sine(440.f, 1.f), AudioGroup::SFX, true, "Gun");
    shot->Play();
    EXPECT_NEAR(Rms(), full, 0.02);
    Mixer().SetFloat("SFX", -80.f);
    EXPECT_EQ(Rms(), 0.0);
    Sys()->DetachOutput();
}

TEST_F(AudioTest, LowPassMufflesHighTonesMoreThanLowOnes) {
    Sys()->AttachOutput(kRate);
    struct Tone {
        float hz;
        double open, muffled;
    };
    Tone tones[] = {{200.f, 0, 0}, {5000.f, 0, 0}};
    for (Tone& t : tones) {
        AudioSource* s = MakeSource(Sine(t.hz, 1.f));
        s->Play();
        Mixer().SetFloat("Cutoff freq", 22000.f);
        t.open = Rms();
        Mixer().SetFloat("Cutoff freq", 600.f);
        t.muffled = Rms(40, 20);
        s->Stop();
        Rms(2, 0);
    }
    const double low = tones[0].muffled / tones[0].open;
    const double high = tones[1].muffled / tones[1].open;
    EXPECT_NEAR(tones[0].open, tones[1].open, 0.02);  // open: both pass untouched
    EXPECT_GT(low, 0.85);
    EXPECT_LT(high, 0.05);
    Sys()->DetachOutput();
}

// ------------------------------------------------------------------ voices

TEST_F(AudioTest, OneShotsEndOnTheirOwnHeadless) {
    AudioSource* s = MakeSource(nullptr, AudioGroup::SFX, false);
    const AudioClipRef blip = Sine(800.f, 0.25f);
    s->PlayOneShot(blip);
    s->PlayOneShot(blip, 0.5f);
    tw.Step(3);
    s->PlayOneShot(blip);
    EXPECT_EQ(Sys()->ActiveVoiceCountOf(s), 3);
    EXPECT_FALSE(s->IsPlaying());  // one-shots are not "the clip"
    tw.Advance(0.15f);
    EXPECT_EQ(Sys()->ActiveVoiceCountOf(s), 3);
    tw.Advance(0.07f);  // the first two have played their 0.25 s
    EXPECT_EQ(Sys()->ActiveVoiceCountOf(s), 1);
    tw.Advance(0.07f);
    EXPECT_EQ(Sys()->ActiveVoiceCountOf(s), 0);
    EXPECT_EQ(Sys()->ActiveVoiceCount(), 0);
}

// A built-in sound plays in time before its samples exist: silent until they are made,
// then heard from where the voice has got to. Headless, none is ever made.
TEST_F(AudioTest, APresetPlaysInTimeSilentUntilItsSamplesAreMade) {
    AudioClip::SynthesizeAhead(false);
    AudioClip::ClearCache();
    const AudioClipRef music = AudioClip::Load("music_level");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->SamplesReady());
    EXPECT_NEAR(music->Length(), 7.5f, 0.01f);  // four bars at 128 a minute
    AudioSource* s = MakeSource(music, AudioGroup::Music, false);
    s->Play();
    tw.Advance(1.f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FALSE(music->SamplesReady()) << "nothing heard, nothing made";
    EXPECT_EQ(Rms(4, 0), 0.0);

    music->Samples();  // asked for: made here
    EXPECT_GT(Rms(4, 2), 0.01);
    tw.Advance(6.6f);  // the voice kept its time while it was silent
    EXPECT_FALSE(s->IsPlaying());
    AudioClip::ClearCache();
}

TEST_F(AudioTest, AnOutputHasThePresetsMadeOnTheSoundWorker) {
    AudioClip::SynthesizeAhead(false);
    AudioClip::ClearCache();
    const AudioClipRef early = AudioClip::Load("coin");
    Sys()->AttachOutput(kRate);
    const AudioClipRef late = AudioClip::Load("hit");
    AudioClip::WaitForSynthesis();
    EXPECT_TRUE(early->SamplesReady()) << "loaded before the output came";
    EXPECT_TRUE(late->SamplesReady());
    Sys()->DetachOutput();
    AudioClip::SynthesizeAhead(false);
    AudioClip::ClearCache();
}

// A scene of one music source, as a level has.
std::string MusicScene(const std::string& dir, const std::string& name, const std::string& clip) {
    const std::string path = dir + "/" + name + ".json";
    std::ofstream(path) << R"({"name": ")" << name << R"(", "objects": [{"name": "Music",
        "components": [{"type": "AudioSource", "clip": ")"
                        << clip
                        << R"(", "loop": true, "playOnAwake": true, "output": "Music"}]}]})";
    return path;
}

// A chapter's piece is made when a scene that plays it loads (on the worker, with a sound
// output; never without one), the next level of the chapter shares it, and it is let go
// once the last scene and voice that played it are gone: a campaign holds one piece at a
// time, not every piece it has played.
TEST_F(AudioTest, AChaptersPieceIsMadeForItsScenesAndLetGoAfterTheLast) {
    AudioClip::SynthesizeAhead(false);
    AudioClip::ClearCache();
    const std::string dir = test::ScratchDir("chapter_music");
    const std::string canyon = MusicScene(dir, "Canyon", "music_red_rock");
    const std::string snow = MusicScene(dir, "Snow", "music_frostbite");
    auto music = [&] {
        Object* o = tw.world.Find("Music");
        return o ? o->GetComponent<AudioSource>()->clip : nullptr;
    };
    auto letGo = [&] {  // the mixer hears the old voices stop; the game side lets go of them
        Rms(2, 0);
        tw.Step();
    };
    const size_t base = AudioClip::SampleBytesInMemory();
    std::string error;
    ASSERT_TRUE(tw.world.LoadSceneFile(canyon, &error)) << error;
    tw.Step();
    ASSERT_NE(music(), nullptr);
    EXPECT_FALSE(music()->SamplesReady()) << "headless without output: nothing made";
    EXPECT_EQ(AudioClip::SampleBytesInMemory(), base);

    Sys()->AttachOutput(kRate);
    AudioClip::WaitForSynthesis();
    const std::weak_ptr<const AudioClip> canyonPiece = music();
    ASSERT_TRUE(music()->SamplesReady());
    EXPECT_EQ(AudioClip::SampleBytesInMemory() - base, music()->SampleBytes())
        << "only the piece the scene plays is made";

    // The next level of the chapter: the same piece, not made again.
    ASSERT_TRUE(tw.world.LoadSceneFile(canyon, &error)) << error;
    letGo();
    EXPECT_EQ(music(), canyonPiece.lock());
    EXPECT_EQ(AudioClip::SampleBytesInMemory() - base, music()->SampleBytes());

    // The next chapter: its piece is made, the canyon's goes.
    ASSERT_TRUE(tw.world.LoadSceneFile(snow, &error)) << error;
    letGo();
    AudioClip::WaitForSynthesis();
    EXPECT_TRUE(canyonPiece.expired());
    ASSERT_TRUE(music()->SamplesReady());
    EXPECT_EQ(AudioClip::SampleBytesInMemory() - base, music()->SampleBytes());

    // And back: made once more, from the same seed, so it sounds the same.
    ASSERT_TRUE(tw.world.LoadSceneFile(canyon, &error)) << error;
    letGo();
    AudioClip::WaitForSynthesis();
    EXPECT_EQ(music()->Name(), "music_red_rock");
    EXPECT_EQ(AudioClip::SampleBytesInMemory() - base, music()->SampleBytes());

    Sys()->DetachOutput();
    AudioClip::SynthesizeAhead(false);
    AudioClip::ClearCache();
}

TEST_F(AudioTest, ClipPlaysForItsLengthLoopsPausesAndStops) {
    AudioSource* s = MakeSource(Sine(300.f, 0.5f), AudioGroup::SFX, false);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    tw.Advance(0.45f);
    EXPECT_TRUE(s->IsPlaying());
    tw.Advance(0.1f);
    EXPECT_FALSE(s->IsPlaying());

    // Twice the pitch, half the time.
    s->pitch = 2.f;
    s->Play();
    tw.Advance(0.2f);
    EXPECT_TRUE(s->IsPlaying());
    tw.Advance(0.1f);
    EXPECT_FALSE(s->IsPlaying());
    s->pitch = 1.f;

    // Paused, it waits; unpaused, it plays out the rest.
    s->Play();
    tw.Advance(0.25f);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    tw.Advance(2.f);
    EXPECT_EQ(Sys()->ActiveVoiceCountOf(s), 1);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    tw.Advance(0.3f);
    EXPECT_FALSE(s->IsPlaying());

    s->loop = true;
    s->Play();
    tw.Advance(3.f);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    tw.Step();
    EXPECT_EQ(Sys()->ActiveVoiceCount(), 0);
}

TEST_F(AudioTest, SwitchingTheObjectOffStopsItsSounds) {
    AudioSource* s = MakeSource(Sine(300.f, 1.f), AudioGroup::Music, true);
    s->playOnAwake = true;
    s->Play();
    s->PlayOneShot(Sine(900.f, 1.f));
    EXPECT_EQ(Sys()->ActiveVoiceCountOf(s), 2);
    s->GetObject()->SetActive(false);
    EXPECT_EQ(Sys()->ActiveVoiceCountOf(s), 0);
    // Not while inactive...
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(tw.Logged("cannot play while disabled or inactive"));
    // ...and playOnAwake starts it again on the way back.
    s->GetObject()->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    Destroy(s->GetObject());
    tw.Step(2);
    EXPECT_EQ(Sys()->ActiveVoiceCount(), 0);
}

TEST_F(AudioTest, VolumeMuteAndSceneOperations) {
    Sys()->AttachOutput(kRate);
    AudioSource* s = MakeSource(Sine(440.f, 1.f));
    EXPECT_EQ(Registry::Call(s->GetObject(), "Play", Value()), 1);
    const double full = Rms();
    s->volume = 0.25f;
    tw.Step();  // parameter changes travel with the frame
    EXPECT_NEAR(Rms(), full * 0.25, 0.01);
    s->mute = true;
    tw.Step();
    EXPECT_EQ(Rms(), 0.0);
    Registry::Call(s->GetObject(), "Stop", Value());
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Registry::Call(s->GetObject(), "PlayOneShot", Value("ui_click")), 1);
    EXPECT_EQ(Sys()->ActiveVoiceCountOf(s), 1);
    Registry::Call(s->GetObject(), "PlayOneShot", Value("not_a_clip"));
    EXPECT_TRUE(tw.Logged("unknown audio clip 'not_a_clip'"));
    Sys()->DetachOutput();
}

TEST_F(AudioTest, SpatialSourcesFadeWithDistanceAndPan) {
    Sys()->AttachOutput(kRate);
    tw.Make<AudioListener>("Ears");
    AudioSource* s = MakeSource(Sine(440.f, 1.f));
    s->spatialBlend = 1.f;
    s->minDistance = 1.f;
    s->maxDistance = 50.f;
    s->transform().SetPosition({0, 0, 1});
    s->Play();
    const double near = Rms();
    s->transform().SetPosition({0, 0, 4});
    tw.Step();
    EXPECT_NEAR(Rms(), near / 4.0, 0.01);
    s->transform().SetPosition({0, 0, 60});
    tw.Step();
    EXPECT_EQ(Rms(), 0.0);
    // Off to the right: the left channel drops away.
    s->transform().SetPosition({1, 0, 0});
    tw.Step();
    EXPECT_LT(Rms(), near * 0.05);
    Sys()->DetachOutput();
}

TEST_F(AudioTest, BusyVoicesRefuseNewSoundsThenFreeUp) {
    AudioSource* s = MakeSource(nullptr);
    const AudioClipRef longClip = Sine(100.f, 0.5f);
    for (int i = 0; i < AudioSystem::kMaxVoices; ++i) s->PlayOneShot(longClip);
    EXPECT_EQ(Sys()->ActiveVoiceCount(), AudioSystem::kMaxVoices);
    s->PlayOneShot(longClip);
    EXPECT_EQ(Sys()->ActiveVoiceCount(), AudioSystem::kMaxVoices);
    EXPECT_TRUE(tw.Logged("every voice is busy"));
    tw.Advance(0.6f);
    EXPECT_EQ(Sys()->ActiveVoiceCount(), 0);
    // Slots are reused: many more short sounds over time never run out.
    for (int frame = 0; frame < 300; ++frame) {
        s->PlayOneShot(Sine(700.f, 0.05f));
        tw.Step();
    }
    EXPECT_LT(Sys()->ActiveVoiceCount(), 10);
}

TEST_F(AudioTest, CommandsBeyondTheRingWaitTheirTurnInOrder) {
    AudioSource* s = MakeSource(nullptr);
    const AudioClipRef clip = Sine(100.f, 0.5f);
    for (int i = 0; i < AudioSystem::kMaxVoices; ++i) s->PlayOneShot(clip);
    // Thousands of changes in one frame: more than the command ring holds.
    for (int i = 0; i < 15; ++i) {
        s->Pause();
        s->UnPause();
    }
    s->Pause();
    tw.Advance(1.f);
    EXPECT_EQ(Sys()->ActiveVoiceCountOf(s), AudioSystem::kMaxVoices);  // paused last
    s->UnPause();
    tw.Advance(0.45f);
    EXPECT_EQ(Sys()->ActiveVoiceCountOf(s), AudioSystem::kMaxVoices);
    tw.Advance(0.1f);
    EXPECT_EQ(Sys()->ActiveVoiceCountOf(s), 0);
}

// The device thread mixes while the game starts, stops and destroys sounds and drops its
// clips; the clip data must stay alive for as long as the mixer reads it (ASan checks).
TEST_F(AudioTest, RenderRunsAgainstTheGameThread) {
    Sys()->AttachOutput(kRate);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    AudioSystem* sys = Sys();
    std::thread device([&] {
        std::vector<float> buf(256 * 2);
        while (!stop.load()) {
            sys->Render(buf.data(), 256, kRate);
            for (float v : buf)
                if (!std::isfinite(v) || std::abs(v) > 1.f) std::abort();
            blocks.fetch_add(1);
        }
    });
    for (int frame = 0; frame < 200; ++frame) {
        AudioSource* s =
            MakeSource(Sine(200.f + static_cast<float>(frame), 0.02f + 0.001f * (frame % 7)),
                       frame % 2 ? AudioGroup::Music : AudioGroup::SFX, frame % 3 == 0);
        s->Play();
        s->PlayOneShot(Sine(1000.f, 0.01f));
        if (frame % 5 == 0) s->Stop();
        if (frame % 4 == 0) Destroy(s->GetObject());
        Mixer().SetFloat("Cutoff freq", frame % 2 ? 600.f : 22000.f);
        tw.Step();
        if (frame % 20 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (Object* o : std::vector<Object*>(tw.world.Roots())) Destroy(o);
    tw.Step();
    stop = true;
    device.join();
    Sys()->DetachOutput();
    EXPECT_GT(blocks.load(), 0);
    tw.Step();
    EXPECT_EQ(Sys()->ActiveVoiceCount(), 0);
}

}  // namespace
