// Game-logic time per frame (no drawing) of the boss fights.
//
// BM_BossFight/L: the bot plays boss level L (build index: every chapter's fifth level, 6 for
// chapter one's with the first boss, then 11, 16, ... 41) up to the start of the fight; then the
// bot's hand is taken off and the fight runs on by itself for 900 frames (15 s, more than
// every boss's full cycle). Neither side can die: the boss's health and the player's are
// raised out of reach, so the boss throws, shoots, summons, blasts and quakes for the whole
// measured run. The eighth boss is measured in its second phase (armour broken: the walk,
// then the earthquakes with their cracks), its busiest. Reported: the frame-time spread (p50,
// p99, worst) and the objects alive at the end (projectiles, summoned men, crack segments).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "FreshRun.h"
#include "app/FrameStats.h"
#include "app/GameHooks.h"
#include "app/bot/Bot.h"
#include "bosses/Boss8Armor.h"
#include "bosses/BossController.h"
#include "core/GameManager.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Timeline.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/storage/DataAssets.h"
#include "platform/storage/Prefs.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.f / 60.f;
constexpr int kFightFrames = 900;

using bench::FreshRun;

void BM_BossFight(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    FreshRun();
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
    // The bot walks the level and clears its stops up to the boss.
    BossController* boss = nullptr;
    while (Time::RealTime() < 200.0) {
        bot.BeforeFrame(w, kDt);
        Input::BeginFrame();
        w.Step(kDt);
        boss = w.FindObjectOfType<BossController>();
        GameManager* gm = GameManager::instance.Get();
        if (boss && gm && gm->isGamePlayable && boss->bossHealthBar &&
            boss->bossHealthBar->ActiveInHierarchy() && Time::RealTime() > 1.0)
            break;
    }
    app::InstallBusObserver(nullptr, nullptr);
    PlayerController* pc = PlayerController::instance.Get();
    if (!boss || !pc) {
        state.SkipWithError("the bot never reached the boss");
        return;
    }
    // Hands off: whatever the bot held is let go.
    Input::PointerUp(vec2(540, 800));
    if (auto* h = pc->GetObject()->GetComponentInChildren<PlayerHealth>(true))
        h->playerHealth = 1 << 30;
    boss->Health = boss->maxHealth = 1e9f;
    for (Boss8Armor* plate : boss->GetObject()->GetComponentsInChildren<Boss8Armor>())
        for (int i = 0; i < Boss8Armor::kHitsToBreak; ++i) plate->BreakObj();
    app::FrameStats stats;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Input::BeginFrame();
        w.Step(kDt);
        stats.Add(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const app::FrameStats::Spread s = stats.Logic();
    state.counters["p50_us"] = s.p50 * 1e6;
    state.counters["p99_us"] = s.p99 * 1e6;
    state.counters["max_us"] = s.max * 1e6;
    state.counters["roots_end"] = static_cast<double>(w.Roots().size());
    state.counters["boss_alive"] = boss->isDeath ? 0 : 1;
}
BENCHMARK(BM_BossFight)
    ->DenseRange(6, 41, 5)
    ->Iterations(kFightFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
