// Game-logic time per frame (no drawing) of chapter one's busiest fight, and of a synthetic
// stop area of 100 enemies, all detected and fighting the player.
#include <benchmark/benchmark.h>

#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "platform/input/Input.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"
#include "player/EnemyParent.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"

namespace {

using namespace platform;

constexpr float kDt = 1.f / 60.f;

void Step(World& w, int frames) {
    for (int i = 0; i < frames; ++i) {
        Input::BeginFrame();
        w.Step(kDt);
    }
}

// The last level with every group awake at once: more fighters than any one of its areas.
// With `extra` more enemies spawned around the player's first stop.
void Fight(benchmark::State& state, int extra) {
    Log::SetPrintLevel(LogLevel::Off);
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
    if (auto* h = pc->GetObject()->GetComponentInChildren<PlayerHealth>(true)) h->playerHealth = 1 << 30;
    if (extra > 0) {
        Object* group = w.CreateObject("BenchGroup");
        const vec3 at = pc->transform().Position() + pc->transform().Forward() * 14.f;
        for (int i = 0; i < extra; ++i) {
            vec3 p = at + vec3((i % 10) * 1.5f - 7.f, 0, (i / 10) * 1.5f);
            w.Instantiate("enemies/Ranged", p, math::Euler(0, 180, 0), group);
        }
        group->AddComponent<EnemyParent>();
    }
    Step(w, 1);
    for (EnemyParent* g : w.FindObjectsOfType<EnemyParent>()) g->DetectPlayer();
    int fighters = 0;
    for (EnemyController* e : w.FindObjectsOfType<EnemyController>())
        if (!e->isDeath) ++fighters;
    Step(w, 60);
    for (auto _ : state) Step(w, 1);
    state.counters["enemies"] = fighters;
    state.SetLabel("per frame");
}

void BM_BusiestChapterOneFight(benchmark::State& state) { Fight(state, 0); }
void BM_HundredEnemyStopArea(benchmark::State& state) { Fight(state, 100); }

}  // namespace

BENCHMARK(BM_BusiestChapterOneFight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredEnemyStopArea)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
