// Frames per second of the window backend: the frontier street of assets/templates/look/
// (a few hundred primitive meshes built from the look templates) with a HUD over it, at
// 540x960, gathered from the world and drawn every frame. It needs a display; under Xvfb
// with Mesa's software renderer:
//   xvfb-run -s "-screen 0 1280x1024x24" build/default/bench/bench_render
// `--shot=FILE` saves one frame as a PNG and exits. BENCH_W / BENCH_H change the size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/sdl/SdlWindow.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/storage/Assets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using platform::Color;
using platform::Object;
using platform::vec2;

Object* UiElement(platform::World& w, Object* parent, const char* name, vec2 anchor, vec2 pos,
                  vec2 size) {
    Object* o = w.CreateObject(name, parent);
    auto* rt = platform::RectTransform::Require(o);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return o;
}

platform::Image* AddImage(Object* o, Color c, const char* sprite = "") {
    auto* i = o->AddComponent<platform::Image>();
    i->color = c;
    i->sprite = sprite;
    return i;
}

platform::Text* AddText(Object* o, const char* text, float size, platform::TextAnchor a) {
    auto* t = o->AddComponent<platform::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = a;
    t->color = Color::White();
    return t;
}

// The in-level HUD: coins, level, health bar, reload ring, hint, crosshair.
void BuildHud(platform::World& w) {
    using platform::TextAnchor;
    Object* hud = w.CreateObject("HUD");
    platform::RectTransform::Require(hud);
    hud->AddComponent<platform::Canvas>();
    const vec2 top(0.5f, 1.f), bottom(0.5f, 0.f), centre(0.5f, 0.5f);
    Object* coins = UiElement(w, hud, "Coins", {0.f, 1.f}, {200, -90}, {320, 96});
    AddImage(coins, {0, 0, 0, 0.45f}, "PillPanel");
    AddImage(UiElement(w, coins, "Icon", {0.f, 0.5f}, {52, 0}, {64, 64}), {0.96f, 0.77f, 0.26f, 1},
             "Coin");
    AddText(UiElement(w, coins, "Amount", {0.5f, 0.5f}, {30, 0}, {220, 90}), "1 250", 54,
            TextAnchor::MiddleCenter);
    Object* level = UiElement(w, hud, "Level", {1.f, 1.f}, {-200, -90}, {320, 96});
    AddImage(level, {0, 0, 0, 0.45f}, "PillPanel");
    AddText(UiElement(w, level, "Label", centre, {0, 0}, {320, 90}), "<b>LEVEL 7</b>", 48,
            TextAnchor::MiddleCenter);
    for (int i = 0; i < 3; ++i)
        AddImage(
            UiElement(w, hud, "Star", top, {-80.f + 80.f * static_cast<float>(i), -220}, {70, 70}),
            i < 2 ? Color{1, 0.82f, 0.2f, 1} : Color{0, 0, 0, 0.35f}, "Star");
    Object* health = UiElement(w, hud, "Health", bottom, {0, 170}, {640, 48});
    AddImage(health, {0, 0, 0, 0.5f}, "BarBack");
    AddImage(UiElement(w, health, "Heart", {0.f, 0.5f}, {-50, 0}, {80, 80}), {0.9f, 0.2f, 0.25f, 1},
             "Heart");
    auto* fill = AddImage(UiElement(w, health, "Fill", centre, {0, 0}, {628, 36}),
                          {0.36f, 0.84f, 0.36f, 1}, "Bar");
    fill->imageType = platform::ImageType::Filled;
    fill->fillAmount = 0.7f;
    Object* reload = UiElement(w, hud, "Reload", {1.f, 0.f}, {-130, 180}, {150, 150});
    AddImage(reload, {0, 0, 0, 0.45f}, "Circle");
    auto* ring =
        AddImage(UiElement(w, reload, "Ring", centre, {0, 0}, {140, 140}), {1, 1, 1, 0.9f}, "Ring");
    ring->imageType = platform::ImageType::Filled;
    ring->fillMethod = platform::FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->fillAmount = 0.62f;
    AddText(UiElement(w, reload, "Count", centre, {0, 0}, {150, 150}), "<b>6</b>", 64,
            TextAnchor::MiddleCenter);
    AddText(UiElement(w, hud, "Hint", bottom, {0, 420}, {900, 160}),
            "Drag to aim, <color=#ffcc33><b>release</b></color> to shoot!", 56,
            TextAnchor::MiddleCenter);
    AddImage(UiElement(w, hud, "Crosshair", centre, {0, 0}, {44, 44}), {1, 1, 1, 0.9f},
             "Crosshair");
}

struct Bench {
    std::unique_ptr<app::SdlWindow> window;
    std::unique_ptr<platform::World> world;
    std::string error;
    int meshes = 0;
};
Bench& Setup();

// The window goes before the world (it stops pulling sound from it), and both go before
// the program's statics do.
void TearDown() {
    Bench& b = Setup();
    b.window.reset();
    b.world.reset();
}

Bench& Setup() {
    static Bench b;
    static bool tried = false;
    if (tried) return b;
    tried = true;
    platform::Assets::SetRoot(RAILSHOT_SOURCE_DIR "/assets");
    auto window = std::make_unique<app::SdlWindow>();
    app::WindowOptions o;
    o.width = std::getenv("BENCH_W") ? std::atoi(std::getenv("BENCH_W")) : 540;
    o.height = std::getenv("BENCH_H") ? std::atoi(std::getenv("BENCH_H")) : 960;
    o.title = "Railshot render benchmark";
    if (!window->Open(o, &b.error)) return b;
    b.world = std::make_unique<platform::World>();
    if (!b.world->Instantiate("look/Showcase", platform::vec3(0), platform::quat(1, 0, 0, 0))) {
        b.error = "cannot build look/Showcase";
        return b;
    }
    BuildHud(*b.world);
    b.world->Step(1.f / 60.f);
    b.meshes = static_cast<int>(b.world->FindObjectsOfType<platform::MeshRenderer>().size());
    b.window = std::move(window);
    return b;
}

// A muzzle flash's light (a point light near the camera), as a shot makes it.
platform::Object* AddMuzzleFlash(platform::World& world, platform::Camera& cam) {
    platform::Object* flash = world.CreateObject("Flash", cam.GetObject());
    flash->transform().SetLocalPosition({0.3f, -0.2f, 1.2f});
    auto* light = flash->AddComponent<platform::Light>();
    light->type = platform::LightType::Point;
    light->color = {1.f, 0.7f, 0.28f, 1.f};
    light->intensity = 2.5f;
    light->range = 3.f;
    return flash;
}

void BM_RenderFrame(benchmark::State& state) {
    Bench& b = Setup();
    if (!b.window) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    platform::Camera* cam = platform::Camera::Main();
    const platform::vec3 start = cam ? cam->transform().Position() : platform::vec3(0);
    float t = 0;
    for (auto _ : state) {
        b.window->PumpEvents();
        t += 1.f / 60.f;
        if (cam)
            cam->transform().SetPosition(start +
                                         platform::vec3(std::sin(t) * 0.5f, 0, std::fmod(t, 20.f)));
        b.world->Step(1.f / 60.f);
        b.window->RenderFrame(*b.world);
        b.window->Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = b.meshes;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The CPU time a frame costs the whole program, the driver's threads included (on Mesa's
// software renderer that is where the pixels are made): the same street and HUD, with no point
// light and with the muzzle flash's one near the camera. Fewer frames than the benchmark
// above, at a fixed camera sweep, so two builds draw the same frames.
void BM_RenderFrameCpu(benchmark::State& state) {
    Bench& b = Setup();
    if (!b.window) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    platform::Camera* cam = platform::Camera::Main();
    const platform::vec3 start = cam ? cam->transform().Position() : platform::vec3(0);
    platform::Object* flash = nullptr;
    if (state.range(0) > 0 && cam) {
        flash = AddMuzzleFlash(*b.world, *cam);
    }
    int frame = 0;
    for (auto _ : state) {
        b.window->PumpEvents();
        const float t = static_cast<float>(frame++ % 600) / 60.f;
        if (cam) cam->transform().SetPosition(start + platform::vec3(std::sin(t) * 0.5f, 0, t));
        b.world->Step(1.f / 60.f);
        b.window->RenderFrame(*b.world);
        b.window->Finish();
    }
    if (flash) platform::Destroy(flash);
    if (cam) cam->transform().SetPosition(start);
    b.world->Step(1.f / 60.f);
}
BENCHMARK(BM_RenderFrameCpu)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(600);

// What waiting for the next frame costs at 60 frames a second: the thread's CPU time per
// frame (real time is the frame period), with nothing else to do in the frame.
void BM_FramePacing(benchmark::State& state) {
    Bench& b = Setup();
    if (!b.window) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    b.window->WaitForNextFrame();
    for (auto _ : state) {
        b.window->PumpEvents();
        benchmark::DoNotOptimize(b.window->WaitForNextFrame());
    }
}
BENCHMARK(BM_FramePacing)->Unit(benchmark::kMillisecond)->Iterations(240);

// A level's first frames in a window opened afresh: the first frame (with the shaders made
// ready for every variant: `warmup_ms` of it) and then the first with a muzzle flash's point
// light, the frame that used to stall building and compiling its shaders (the benchmark's
// time). Runs last: each window leaves no GL context current when it goes.
void BM_FirstFlashFrame(benchmark::State& state) {
    Bench& b = Setup();
    if (!b.window) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    b.window.reset();  // one window at a time
    platform::Camera* cam = platform::Camera::Main();
    if (!cam) {
        state.SkipWithError("the street has no camera");
        return;
    }
    platform::Object* flash = AddMuzzleFlash(*b.world, *cam);
    auto* light = flash->GetComponent<platform::Light>();
    double first = 0, warmup = 0;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point since) {
        return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
    };
    for (auto _ : state) {
        app::SdlWindow window;
        app::WindowOptions o;
        std::string error;
        if (!window.Open(o, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        window.PumpEvents();
        light->SetEnabled(false);
        b.world->Step(1.f / 60.f);
        Clock::time_point t0 = Clock::now();
        window.RenderFrame(*b.world);
        window.Finish();
        first += ms(t0);
        warmup += window.ShaderWarmupMilliseconds();
        light->SetEnabled(true);
        b.world->Step(1.f / 60.f);
        t0 = Clock::now();
        window.RenderFrame(*b.world);
        window.Finish();
        state.SetIterationTime(ms(t0) / 1000.0);
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["first_ms"] = first / n;
    state.counters["warmup_ms"] = warmup / n;
    platform::Destroy(flash);
}
BENCHMARK(BM_FirstFlashFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--shot=", 7) != 0) continue;
        Bench& b = Setup();
        if (!b.window) {
            std::fprintf(stderr, "%s\n", b.error.c_str());
            return 1;
        }
        b.window->PumpEvents();
        b.window->RenderFrame(*b.world);
        std::string error;
        if (!b.window->SaveScreenshot(argv[i] + 7, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%d meshes; saved %s\n", b.meshes, argv[i] + 7);
        TearDown();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDown();
    return 0;
}
