// Game-logic time per frame (no drawing) of real fights and of whole levels.
//
// BM_Fight/N: chapter one's last level with every group awake at once and N more enemies
// (gunslingers, brawlers and bottle throwers in turn) around the player's first stop, all
// fighting the player. Nobody shoots back, the player cannot die and the thrown bottles burst
// without a blast (a blast kills the enemies around it), so every fighter lives through the
// 600 measured frames (alive_start and alive_end show it). The frame's time and
// the time per living enemy are reported, and at the end the cost of each extra enemy
// against the level alone.
//
// BM_BotLevel/L: the bot plays level L (build index) from its first frame to its result, with
// the progress .ci/bot gives it; the frame-time spread (p50, p99, worst) of the game logic,
// the bot's own time per frame, and how many times faster than real time the whole headless
// run went.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "FreshRun.h"
#include "app/FrameStats.h"
#include "app/GameHooks.h"
#include "app/bot/Bot.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyStats.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Timeline.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/storage/DataAssets.h"
#include "platform/storage/Prefs.h"
#include "player/EnemyParent.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.f / 60.f;
constexpr int kFightFrames = 600;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void Step(World& w, int frames) {
    for (int i = 0; i < frames; ++i) {
        Input::BeginFrame();
        w.Step(kDt);
    }
}

using bench::FreshRun;

int Alive(World& w) {
    int n = 0;
    for (EnemyController* e : w.FindObjectsOfType<EnemyController>())
        if (!e->isDeath) ++n;
    return n;
}

void SpreadCounters(benchmark::State& state, const app::FrameStats& stats) {
    const app::FrameStats::Spread s = stats.Logic();
    state.counters["p50_us"] = s.p50 * 1e6;
    state.counters["p99_us"] = s.p99 * 1e6;
    state.counters["max_us"] = s.max * 1e6;
}

void BM_Fight(benchmark::State& state) {
    const int extra = static_cast<int>(state.range(0));
    FreshRun();
    // The bottle still flies, bursts into fire and looks for what its blast reaches, within
    // nothing.
    if (auto bottle = TemplateAsset::Load("throwables/MolotovBottle", nullptr))
        for (auto& c : bottle->root["components"])
            if (c.value("type", "") == "EnemyExplosive") c["explosionRadius"] = 0.f;
    World w;
    std::string err;
    if (!w.LoadBuildList(&err) || !w.LoadScene(6, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    Step(w, 120);
    Input::PointerDown({540, 800});
    Step(w, 1);
    Input::PointerUp({540, 800});
    Step(w, 300);  // walk to the first stop
    PlayerController* pc = PlayerController::instance.Get();
    if (!pc) {
        state.SkipWithError("no player");
        return;
    }
    if (auto* h = pc->GetObject()->GetComponentInChildren<PlayerHealth>(true))
        h->playerHealth = 1 << 30;
    // A man with dynamite ends himself (and his neighbours) with his attack: the fight is
    // measured without them, so that it stays the same fight to the last frame.
    for (EnemyController* e : w.FindObjectsOfType<EnemyController>(true)) {
        const EnemyStats* s = e->enemyStats.Get();
        if (s && s->enemyType == EnemyTypes::Explode) Destroy(e->GetObject());
    }
    if (extra > 0) {
        Object* group = w.CreateObject("BenchGroup");
        const char* kinds[] = {"enemies/Ranged", "enemies/Melee", "enemies/Thrower"};
        const vec3 at = pc->transform().Position() + pc->transform().Forward() * 14.f;
        constexpr int kColumns = 25;
        for (int i = 0; i < extra; ++i) {
            const vec3 p = at + vec3((i % kColumns) * 1.5f - 18.f, 0, (i / kColumns) * 1.5f);
            w.Instantiate(kinds[i % 3], p, math::Euler(0, 180, 0), group);
        }
        group->AddComponent<EnemyParent>();
    }
    Step(w, 1);
    for (EnemyParent* g : w.FindObjectsOfType<EnemyParent>()) g->DetectPlayer();
    Step(w, 120);
    const int aliveStart = Alive(w);
    app::FrameStats stats;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Input::BeginFrame();
        w.Step(kDt);
        const double frame = Seconds(Clock::now() - t0);
        stats.Add(frame);
        total += frame;
    }
    const int aliveEnd = Alive(w);
    state.counters["alive_start"] = aliveStart;
    state.counters["alive_end"] = aliveEnd;
    SpreadCounters(state, stats);
    if (aliveStart > 0 && stats.Frames() > 0)
        state.counters["per_enemy_us"] =
            total * 1e6 / static_cast<double>(stats.Frames()) / aliveStart;
}
BENCHMARK(BM_Fight)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kFightFrames)
    ->Unit(benchmark::kMicrosecond);

// As .ci/bot starts a level: with the dynamite progress of a player who won the levels before
// it (dynamite is in hand from the fourth level on) and the catalog's record of the level.
void PlayerBefore(int level) {
    PrefsStore::SetInt("CompletedDynamiteCanvas", level > 2 ? (level - 2) * 40 : 0);
    PrefsStore::SetInt("LastChapter", (level - 2) / 5);
    PrefsStore::SetInt("LastLevel", (level - 2) % 5);
}

void BM_BotLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        FreshRun();
        PlayerBefore(level);
        World w;
        app::Bot bot(1);
        w.OnSceneLoaded.Listen([&](int index) { bot.OnSceneLoaded(index); });
        app::InstallBusObserver(nullptr, &bot);
        std::string err;
        if (!w.LoadBuildList(&err) || !w.LoadScene(level, &err)) {
            app::InstallBusObserver(nullptr, nullptr);
            state.SkipWithError(err.c_str());
            return;
        }
        bot.OnSceneLoaded(level);
        app::FrameStats stats;
        double botSeconds = 0;
        const auto start = Clock::now();
        while (bot.Results().empty() && Time::RealTime() < 300.0) {
            const auto t0 = Clock::now();
            bot.BeforeFrame(w, kDt);
            const auto t1 = Clock::now();
            Input::BeginFrame();
            w.Step(kDt);
            stats.Add(Seconds(Clock::now() - t1));
            botSeconds += Seconds(t1 - t0);
        }
        const double wall = Seconds(Clock::now() - start);
        app::InstallBusObserver(nullptr, nullptr);
        const bool won = !bot.Results().empty() && bot.Results()[0].rfind("result: win", 0) == 0;
        state.counters["won"] = won ? 1 : 0;
        state.counters["frames"] = static_cast<double>(stats.Frames());
        state.counters["bot_us"] =
            stats.Frames() ? botSeconds * 1e6 / static_cast<double>(stats.Frames()) : 0.0;
        state.counters["x_realtime"] = wall > 0 ? Time::GameTime() / wall : 0.0;
        SpreadCounters(state, stats);
    }
}
BENCHMARK(BM_BotLevel)->DenseRange(2, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frames of going from one level to the next as the game does it (LoadSceneAsync): the
// frames that read the scene and its templates and build it aside, the frame that swaps the
// scenes, and the frames after it in which the new objects start. max_us is the worst of
// them, p50_us their median; load_frames how many frames the load took; frame1_us to
// frame5_us the first five frames one by one (the load's own, then the first of the new
// scene), to see which one is the worst.
void BM_LevelChangeFrames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        FreshRun();
        World w;
        std::string err;
        if (!w.LoadBuildList(&err) || !w.LoadScene(level, &err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        Step(w, 60);
        state.ResumeTiming();
        app::FrameStats stats;
        std::vector<double> frames;
        auto op = w.LoadSceneAsync(level + 1);
        int loadFrames = 0;
        for (int after = 0; after < 5;) {
            const auto t0 = Clock::now();
            Input::BeginFrame();
            w.Step(kDt);
            frames.push_back(Seconds(Clock::now() - t0));
            stats.Add(frames.back());
            if (op->isDone)
                ++after;
            else
                ++loadFrames;
        }
        state.PauseTiming();
        if (!op->error.empty()) {
            state.SkipWithError(op->error.c_str());
            return;
        }
        state.counters["load_frames"] = loadFrames + 1;
        for (size_t i = 0; i < 5 && i < frames.size(); ++i)
            state.counters["frame" + std::to_string(i + 1) + "_us"] = frames[i] * 1e6;
        SpreadCounters(state, stats);
        state.ResumeTiming();
    }
}
// Five runs each, reported as their median and spread: a frame's worst time on a shared
// machine also catches the moments another process had the core.
BENCHMARK(BM_LevelChangeFrames)
    ->DenseRange(2, 5)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The frame in which a level's first explosion goes off (its template and sound are used
// for the first time), headless and with a sound output attached.
void BM_FirstExplosionFrame(benchmark::State& state) {
    const bool output = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshRun();
        World w;
        if (output) w.GetSystem<AudioSystem>()->AttachOutput(48000);
        std::string err;
        if (!w.LoadBuildList(&err) || !w.LoadScene(2, &err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        Step(w, 60);
        state.ResumeTiming();
        w.Instantiate("throwables/Explosion", vec3(0, 0, 10), quat(1, 0, 0, 0));
        Input::BeginFrame();
        w.Step(kDt);
        state.PauseTiming();
        if (output) w.GetSystem<AudioSystem>()->DetachOutput();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstExplosionFrame)
    ->ArgName("output")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Prints, after the fights, what each extra enemy costs over the level on its own.
class FightReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            if (name.rfind("BM_Fight/", 0) != 0) continue;
            auto alive = r.counters.find("alive_start");
            if (alive == r.counters.end()) continue;
            fights_[std::stoi(name.substr(9))] = {r.GetAdjustedRealTime(), alive->second.value};
        }
    }
    void PrintExtraCosts() const {
        auto base = fights_.find(0);
        if (base == fights_.end()) return;
        std::printf("\ncost of each extra enemy over the level alone (%.0f enemies, %.1f us)\n",
                    base->second.enemies, base->second.frameUs);
        for (const auto& [extra, f] : fights_) {
            if (extra == 0 || f.enemies <= base->second.enemies) continue;
            std::printf("  %5d extra: %9.1f us a frame, %6.2f us per extra enemy\n", extra,
                        f.frameUs,
                        (f.frameUs - base->second.frameUs) / (f.enemies - base->second.enemies));
        }
    }

private:
    struct Fight {
        double frameUs = 0, enemies = 0;
    };
    std::map<int, Fight> fights_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FightReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintExtraCosts();
    benchmark::Shutdown();
    return 0;
}
