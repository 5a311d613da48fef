// Cost of the tween pass and of route sampling.
#include <benchmark/benchmark.h>

#include "platform/path/SplinePath.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

// N objects moving back and forth forever, stepped one frame per iteration.
void BM_TweenPass(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Object* o = world.CreateObject("Box");
        Tweens::Move(o->transform(), {10, 0, float(i)}, 1.f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) world.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenPass)->Arg(100)->Arg(1000)->Arg(10000);

// A colour flash sequence (6 runs of two colour tweens) on each of N values.
void BM_SequencePass(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    std::vector<Color> colours(static_cast<size_t>(n));
    Object* owner = world.CreateObject("Owner");
    for (int i = 0; i < n; ++i) {
        Color* c = &colours[static_cast<size_t>(i)];
        auto get = [c] { return *c; };
        auto set = [c](Color v) { *c = v; };
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::To<Color>(owner, get, set, Color::Red(), 0.2f))
            .Append(Tweens::To<Color>(owner, get, set, Color::White(), 0.3f))
            .SetLoops(-1);
    }
    for (auto _ : state) world.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SequencePass)->Arg(100)->Arg(1000);

// Making and killing short tweens, as hit flashes do.
void BM_CreateAndKill(benchmark::State& state) {
    World world;
    Object* o = world.CreateObject("Box");
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Tweens::Move(o->transform(), {1, 0, 0}, 0.1f);
        benchmark::DoNotOptimize(Tweens::Kill(o));
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndKill);

// Point and rotation of a 300-unit route, as the route follower asks every frame.
void BM_RouteSample(benchmark::State& state) {
    World world;
    auto* route = world.CreateObject("Route")->AddComponent<SplinePath>();
    std::vector<vec3> pts;
    for (int i = 0; i < 30; ++i) pts.push_back({10.f * i, 0, (i % 2) * 6.f});
    route->SetPoints(pts);
    const float length = route->Length();
    float d = 0.f;
    for (auto _ : state) {
        d += 0.37f;
        if (d > length) d -= length;
        benchmark::DoNotOptimize(route->GetPointAtDistance(d));
        benchmark::DoNotOptimize(route->GetRotationAtDistance(d));
    }
}
BENCHMARK(BM_RouteSample);

void BM_RouteClosestDistance(benchmark::State& state) {
    World world;
    auto* route = world.CreateObject("Route")->AddComponent<SplinePath>();
    std::vector<vec3> pts;
    for (int i = 0; i < 30; ++i) pts.push_back({10.f * i, 0, (i % 2) * 6.f});
    route->SetPoints(pts);
    for (auto _ : state) benchmark::DoNotOptimize(route->GetClosestDistanceAlongPath({150, 0, 3}));
}
BENCHMARK(BM_RouteClosestDistance);

}  // namespace

BENCHMARK_MAIN();
