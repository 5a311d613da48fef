// The engine core's costs: frame dispatch per component, notification raise per subscriber,
// routine resume per routine, and a 5 000-object scene from JSON to its first frame. Each
// engine figure runs beside its plain-C++ baseline, and the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"

namespace {

using platform::Component;
using platform::Object;
using platform::World;

constexpr float kFrame = 1.f / 60.f;

// A component whose only frame hook is Update.
class BenchCounter : public Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

// What the generated scene uses: a few fields of each kind and an Update.
class BenchMover : public Component {
public:
    float speed = 0.f;
    int count = 0;
    std::string label;
    platform::vec3 offset{0};
    platform::Ref<Object> target;
    void Update() override { offset.x += speed; }
};

RAILSHOT_COMPONENT(BenchCounter) {}
RAILSHOT_COMPONENT(BenchMover) {
    t.Field("speed", &BenchMover::speed)
        .Field("count", &BenchMover::count)
        .Field("label", &BenchMover::label)
        .Field("offset", &BenchMover::offset)
        .Field("target", &BenchMover::target);
}

// Seconds per item, shown as a counter ("per_item") and read back for the ratios.
void PerItem(benchmark::State& state, int64_t items) {
    state.counters["per_item"] = benchmark::Counter(
        static_cast<double>(items),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---------------------------------------------------------------- frame dispatch

// One object per component, as scenes have them; one warm-up frame runs the starts.
struct CounterWorld {
    World world;
    std::vector<Component*> components;
    explicit CounterWorld(int n) {
        components.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            components.push_back(world.CreateObject("C")->AddComponent<BenchCounter>());
        world.Step(kFrame);
    }
};

void BM_FrameDispatch(benchmark::State& state) {
    CounterWorld cw(static_cast<int>(state.range(0)));
    for (auto _ : state) cw.world.Step(kFrame);
    PerItem(state, state.range(0));
}
BENCHMARK(BM_FrameDispatch)->Arg(10)->Arg(1000)->Arg(100000);

// The baseline: the same components' Update called through a plain virtual call loop.
void BM_VirtualCallLoop(benchmark::State& state) {
    CounterWorld cw(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Component* c : cw.components) c->Update();
        benchmark::ClobberMemory();
    }
    PerItem(state, state.range(0));
}
BENCHMARK(BM_VirtualCallLoop)->Arg(10)->Arg(1000)->Arg(100000);

// ---------------------------------------------------------------- notifications

class BenchListener : public Component {
public:
    int64_t sum = 0;
    void OnValue(int v) { sum += v; }
};

struct Listeners {
    World world;
    std::vector<BenchListener*> targets;
    explicit Listeners(int n) {
        for (int i = 0; i < n; ++i)
            targets.push_back(world.CreateObject("L")->AddComponent<BenchListener>());
    }
};

void BM_NotificationRaise(benchmark::State& state) {
    Listeners ls(static_cast<int>(state.range(0)));
    platform::Notification<int> n;
    for (BenchListener* l : ls.targets) n.Subscribe(l, &BenchListener::OnValue);
    int v = 0;
    for (auto _ : state) {
        n.Raise(++v);
        benchmark::ClobberMemory();
    }
    PerItem(state, state.range(0));
}
BENCHMARK(BM_NotificationRaise)->Arg(1)->Arg(100);

// The baseline: the same handlers on the same targets from a vector of member-function
// pointers.
void BM_MemberPointerLoop(benchmark::State& state) {
    Listeners ls(static_cast<int>(state.range(0)));
    std::vector<std::pair<BenchListener*, void (BenchListener::*)(int)>> calls;
    for (BenchListener* l : ls.targets) calls.emplace_back(l, &BenchListener::OnValue);
    benchmark::DoNotOptimize(calls.data());
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (auto& [t, f] : calls) (t->*f)(v);
        benchmark::ClobberMemory();
    }
    PerItem(state, state.range(0));
}
BENCHMARK(BM_MemberPointerLoop)->Arg(1)->Arg(100);

// ---------------------------------------------------------------- routines

class BenchWaiter : public Component {
public:
    int64_t resumes = 0;
    platform::Routine Loop(float seconds) {
        for (;;) {
            co_await platform::Wait(seconds);
            ++resumes;
        }
    }
};

// 10 000 routines (100 owners with 100 each) waiting on game time. With a wait shorter than
// a frame every routine resumes every frame; with a long one every routine is only checked.
void RoutineWorld(benchmark::State& state, float wait) {
    World world;
    for (int o = 0; o < 100; ++o) {
        auto* w = world.CreateObject("W")->AddComponent<BenchWaiter>();
        for (int r = 0; r < 100; ++r) w->StartRoutine(w->Loop(wait));
    }
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    PerItem(state, 10000);
}
void BM_RoutineResume(benchmark::State& state) {
    RoutineWorld(state, 0.001f);
}
void BM_RoutineWaiting(benchmark::State& state) {
    RoutineWorld(state, 1e9f);
}
BENCHMARK(BM_RoutineResume);
BENCHMARK(BM_RoutineWaiting);

// The baseline for a resume: the same number of coroutine resumes from a plain loop.
struct Bare {
    struct promise_type {
        Bare get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> h;
};
Bare BareLoop(int64_t* counter) {
    for (;;) {
        co_await std::suspend_always{};
        ++*counter;
    }
}
void BM_BareCoroutineResume(benchmark::State& state) {
    int64_t counter = 0;
    std::vector<std::coroutine_handle<Bare::promise_type>> hs;
    for (int i = 0; i < 10000; ++i) hs.push_back(BareLoop(&counter).h);
    for (auto _ : state) {
        for (auto h : hs) h.resume();
        benchmark::ClobberMemory();
    }
    for (auto h : hs) h.destroy();
    PerItem(state, 10000);
}
BENCHMARK(BM_BareCoroutineResume);

// ---------------------------------------------------------------- scene load

// 100 groups of 49 children: 5 000 objects, 4 900 components with fields and a reference.
std::string SceneFile() {
    static const std::string path = [] {
        nlohmann::json objects = nlohmann::json::array();
        for (int g = 0; g < 100; ++g) {
            nlohmann::json kids = nlohmann::json::array();
            for (int k = 0; k < 49; ++k) {
                kids.push_back({{"name", "Item" + std::to_string(k)},
                                {"position", {k, 0, g}},
                                {"rotation", {0, k * 7, 0}},
                                {"components",
                                 {{{"type", "BenchMover"},
                                   {"speed", 0.5 + k},
                                   {"count", k},
                                   {"label", "item"},
                                   {"offset", {1, 2, 3}},
                                   {"target", "Group" + std::to_string(g) + "/Item" +
                                                  std::to_string((k + 1) % 49)}}}}});
            }
            objects.push_back({{"name", "Group" + std::to_string(g)},
                               {"tag", "Respawn"},
                               {"position", {0, 0, g * 10}},
                               {"children", kids}});
        }
        nlohmann::json scene = {{"name", "Generated"}, {"objects", objects}};
        auto p = std::filesystem::temp_directory_path() / "railshot_bench_scene_5000.json";
        std::ofstream(p) << scene.dump(1);
        return p.string();
    }();
    return path;
}

std::string EmptyScene() {
    static const std::string path = [] {
        auto p = std::filesystem::temp_directory_path() / "railshot_bench_scene_empty.json";
        std::ofstream(p) << R"({"name": "Empty", "objects": []})";
        return p.string();
    }();
    return path;
}

// From the file on disk to the end of the first frame (the old scene's teardown is not
// counted).
void BM_SceneLoad5000(benchmark::State& state) {
    World world;
    const std::string file = SceneFile();
    for (auto _ : state) {
        std::string err;
        if (!world.LoadSceneFile(file, &err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        world.Step(kFrame);
        state.PauseTiming();
        world.LoadSceneFile(EmptyScene());
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(5000);
}
BENCHMARK(BM_SceneLoad5000)->Unit(benchmark::kMillisecond);

// The part of the load that is reading and parsing the file.
void BM_SceneParse5000(benchmark::State& state) {
    const std::string file = SceneFile();
    for (auto _ : state) {
        std::string err;
        auto asset = platform::SceneAsset::Load(file, &err);
        benchmark::DoNotOptimize(asset.get());
    }
}
BENCHMARK(BM_SceneParse5000)->Unit(benchmark::kMillisecond);

// The rest of the load: building the objects from the parsed file, their hooks, and the
// first frame.
void BM_SceneBuild5000(benchmark::State& state) {
    World world;
    std::string err;
    auto asset = platform::SceneAsset::Load(SceneFile(), &err);
    for (auto _ : state) {
        std::vector<Object*> roots;
        if (!platform::BuildScene(world, *asset, &roots, &err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        world.ActivateBuilt(roots);
        world.Step(kFrame);
        state.PauseTiming();
        world.LoadSceneFile(EmptyScene());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneBuild5000)->Unit(benchmark::kMillisecond);

// Level to level: the old 5 000 objects go and the new ones come, to the first frame.
void BM_SceneSwap5000(benchmark::State& state) {
    World world;
    const std::string file = SceneFile();
    world.LoadSceneFile(file);
    for (auto _ : state) {
        world.LoadSceneFile(file);
        world.Step(kFrame);
    }
}
BENCHMARK(BM_SceneSwap5000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- ratios

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("per_item");
            if (it != r.counters.end() && r.run_type == Run::RT_Iteration)
                perItem_[r.benchmark_name()] = it->second.value;
        }
    }
    void PrintRatios() const {
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_FrameDispatch/10", "BM_VirtualCallLoop/10"},
            {"BM_FrameDispatch/1000", "BM_VirtualCallLoop/1000"},
            {"BM_FrameDispatch/100000", "BM_VirtualCallLoop/100000"},
            {"BM_NotificationRaise/1", "BM_MemberPointerLoop/1"},
            {"BM_NotificationRaise/100", "BM_MemberPointerLoop/100"},
            {"BM_RoutineResume", "BM_BareCoroutineResume"},
        };
        bool header = false;
        for (auto [engine, plain] : pairs) {
            auto a = perItem_.find(engine), b = perItem_.find(plain);
            if (a == perItem_.end() || b == perItem_.end() || b->second <= 0) continue;
            if (!header) std::printf("\nper item: engine vs plain C++ (ratio)\n");
            header = true;
            std::printf("  %-26s %8.2f ns  vs %-28s %8.2f ns  (%.2fx)\n", engine, a->second * 1e9,
                        plain, b->second * 1e9, a->second / b->second);
        }
    }

private:
    std::map<std::string, double> perItem_;
};

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetPrintLevel(platform::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
