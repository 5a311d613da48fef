// The animation pass of one frame: many enemies walking (three keyed tracks, one event per
// loop) and a few cut-scenes playing.
#include <benchmark/benchmark.h>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/PlayableDirector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

using namespace platform;

namespace {

// Receives the walk's one event per loop, so that the measured frames include the cost of calling
// from an animation into a component.
class StepSound : public Component {
public:
    int steps = 0;
    void SoundPlay(int) { ++steps; }
};
// The name registered here has to match the "call" in the walker's JSON; the event's "arg" fits
// the handler's int.
RAILSHOT_COMPONENT(StepSound) {
    t.Op("SoundPlay", &StepSound::SoundPlay);
}

// Walk defaults to true and the benchmark never clears it, so the condition for entering the Walk
// state holds from the start and the one for leaving it does not.
const char* kWalker = R"json({
  "parameters": [{"name": "Walk", "type": "bool", "default": true}, {"name": "Speed", "type": "float", "default": 1}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Walk", "length": 0.8, "loop": true, "speedParameter": "Speed",
     "events": [{"time": 0.4, "call": "SoundPlay", "arg": 0}],
     "tracks": [
      {"path": "Body", "property": "position", "keys": [[0, [0, 1, 0]], [0.4, [0, 1.06, 0]], [0.8, [0, 1, 0]]]},
      {"path": "Body", "property": "rotation", "keys": [[0, [0, 0, -3]], [0.4, [0, 0, 3]], [0.8, [0, 0, -3]]]},
      {"path": "Body/Gun", "property": "rotation", "keys": [[0, [-10, 0, 0]], [0.8, [-12, 0, 0]]]}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [{"parameter": "Walk", "mode": "if"}]},
    {"from": "Walk", "to": "Idle", "duration": 0.2, "conditions": [{"parameter": "Walk", "mode": "ifNot"}]}]
})json";

const char* kCut = R"json({
  "duration": 5,
  "tracks": [
    {"type": "activation", "target": "Rig", "clips": [[0, 4]]},
    {"type": "transform", "target": "Rig", "property": "position", "keys": [[0, [0, 10, -10]], [4, [0, 2, 0]]]},
    {"type": "signal", "target": "", "signals": [{"time": 2, "call": "Pause"}, {"time": 2, "call": "Resume"}]}]
})json";

void BM_AnimationFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    std::string err;
    auto walker = AnimatorController::Parse(kWalker, "walker.json", &err);
    // Registered under the name that SetController is given below, so this comes before the
    // enemies are made.
    AnimatorController::Provide("bench_walker", walker);
    auto cut = TimelineAsset::Parse(kCut, "cut.json", &err);
    TimelineAsset::Provide("bench_cut", cut);
    World world;
    for (int i = 0; i < enemies; ++i) {
        Object* e = world.CreateObject("Enemy" + std::to_string(i));
        // The names and nesting must match the track paths "Body" and "Body/Gun".
        Object* body = world.CreateObject("Body", e);
        world.CreateObject("Gun", body);
        e->AddComponent<StepSound>();
        Animator* a = e->AddComponent<Animator>();
        a->SetController("bench_walker");
        // Speeds run from 0.800 to 0.899, so the walk loops drift apart rather than raise their
        // step events in the same frame. With 500 enemies, five share each speed.
        a->SetFloat("Speed", 0.8f + 0.001f * static_cast<float>(i % 100));
    }
    for (int i = 0; i < 4; ++i) {
        Object* c = world.CreateObject("Cut" + std::to_string(i));
        world.CreateObject("Rig", c);
        auto* d = c->AddComponent<PlayableDirector>();
        // The cut lasts 5 s, or 300 steps of 1/60 s; looping keeps it playing however many
        // iterations are run.
        d->wrapMode = DirectorWrapMode::Loop;
        d->SetTimeline("bench_cut");
        d->Play();
    }
    for (auto _ : state) world.Step(1.f / 60.f);
    // Items are enemy-frames: the four cut-scenes add to the time but not to the count, so they
    // weigh more on the per-enemy figure at 50 than at 500.
    state.SetItemsProcessed(state.iterations() * enemies);
    // The caches are static and outlast this World; clearing them keeps one run's assets out of
    // the next.
    AnimatorController::ClearCache();
    TimelineAsset::ClearCache();
}
BENCHMARK(BM_AnimationFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
