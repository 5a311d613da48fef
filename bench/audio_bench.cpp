// The mixer's cost per device block. A block of 512 frames at 48 kHz lasts 10.7 ms: the
// audio callback has to finish well inside that, on a phone, with everything playing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"

using namespace platform;

namespace {

AudioClipRef Tone(float hz) {
    std::vector<float> s(44100);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(6.2831853f * hz * i / 44100.f);
    return AudioClip::Create("tone", 1, 44100, std::move(s));
}

void BM_MixBlock(benchmark::State& state) {
    World world;
    AudioSystem* sys = world.GetSystem<AudioSystem>();
    sys->AttachOutput(48000);
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        auto* s = world.CreateObject("S")->AddComponent<AudioSource>();
        s->clip = Tone(100.f + 37.f * i);
        s->loop = true;
        s->pitch = 0.9f + 0.01f * i;  // resampled, as most voices are
        s->Play();
    }
    sys->Mixer().SetFloat("Cutoff freq", 600.f);  // the low pass engaged
    std::vector<float> buf(512 * 2);
    for (auto _ : state) {
        sys->Render(buf.data(), 512, 48000);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
    sys->DetachOutput();
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// Making a built-in sound once, as its first load does: a gun shot, a jingle, a chapter's
// hundred-second piece (the cost a level's load pays for its music the first time).
void BM_Synthesize(benchmark::State& state, const char* name) {
    const audio_synth::Preset* preset = audio_synth::FindPreset(name);
    if (!preset) {
        state.SkipWithError("no such preset");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(audio_synth::Synthesize(*preset));
}
BENCHMARK_CAPTURE(BM_Synthesize, gun_shotgun, "gun_shotgun")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, jingle_win, "jingle_win")->Unit(benchmark::kMillisecond);
// Each chapter's piece: made on the sound worker when the first scene that plays it loads.
#define RAILSHOT_CHAPTER_PIECE(name) \
    BENCHMARK_CAPTURE(BM_Synthesize, name, #name)->Unit(benchmark::kMillisecond)->Iterations(3)
RAILSHOT_CHAPTER_PIECE(music_dusty_creek);
RAILSHOT_CHAPTER_PIECE(music_red_rock);
RAILSHOT_CHAPTER_PIECE(music_silverlode);
RAILSHOT_CHAPTER_PIECE(music_iron_horse);
RAILSHOT_CHAPTER_PIECE(music_fort_redwater);
RAILSHOT_CHAPTER_PIECE(music_sidewinder);
RAILSHOT_CHAPTER_PIECE(music_frostbite);
RAILSHOT_CHAPTER_PIECE(music_black_mesa);

void BM_ParticleStep(benchmark::State& state) {
    World world;
    auto* p = world.CreateObject("Dust")->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->maxParticles = static_cast<int>(state.range(0));
    p->startLifetime = 1e6f;
    p->gravityModifier = 1.f;
    p->drag = 0.1f;
    p->Emit(p->maxParticles);
    for (auto _ : state) p->Simulate(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
