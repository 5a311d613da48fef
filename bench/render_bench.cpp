// Frames per second of the window backend on a test scene: a frontier street of a few
// hundred primitive meshes, particles, lines and a HUD, at 540x960. Needs a display; under
// Xvfb with Mesa's software renderer:
//   xvfb-run -s "-screen 0 1280x1024x24" build/default/bench/bench_render
// `--shot=FILE` saves one frame of the test scene as a PNG and exits.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "app/sdl/FrameData.h"
#include "app/sdl/SdlWindow.h"
#include "platform/scene/Math.h"

namespace {

using app::FrameData;
using app::MeshDraw;
using app::Shape;

glm::mat4 Trs(glm::vec3 p, glm::vec3 euler, glm::vec3 s) {
    glm::mat4 m = glm::translate(glm::mat4(1), p) * glm::mat4_cast(platform::math::Euler(euler));
    return glm::scale(m, s);
}

glm::vec4 Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
            static_cast<float>(rgb & 255) / 255.f, 1.f};
}

void Add(FrameData& f, Shape s, glm::vec3 p, glm::vec3 e, glm::vec3 sc, unsigned rgb) {
    f.meshes.push_back({s, Trs(p, e, sc), Hex(rgb), 0.f});
}

void Character(FrameData& f, glm::vec3 p, float yaw, unsigned shirt, unsigned hat) {
    const glm::mat4 root = Trs(p, {0, yaw, 0}, glm::vec3(1));
    auto part = [&](Shape s, glm::vec3 lp, glm::vec3 e, glm::vec3 sc, unsigned rgb) {
        f.meshes.push_back({s, root * Trs(lp, e, sc), Hex(rgb), 0.f});
    };
    MeshDraw shadow{Shape::Cylinder, root * Trs({0, 0.02f, 0}, {0, 0, 0}, {1.1f, 0.01f, 1.1f}),
                    {0, 0, 0, 0.35f}, 1.f, true};
    f.meshes.push_back(shadow);
    part(Shape::Capsule, {-0.13f, 0.45f, 0}, {0, 0, 0}, {0.2f, 0.25f, 0.2f}, 0x3b4a6b);  // legs
    part(Shape::Capsule, {0.13f, 0.45f, 0}, {0, 0, 0}, {0.2f, 0.25f, 0.2f}, 0x3b4a6b);
    part(Shape::Capsule, {0, 1.1f, 0}, {0, 0, 0}, {0.5f, 0.4f, 0.34f}, shirt);           // body
    part(Shape::Capsule, {-0.32f, 1.1f, 0}, {0, 0, 12}, {0.15f, 0.3f, 0.15f}, shirt);      // arms
    part(Shape::Capsule, {0.32f, 1.1f, 0}, {0, 0, -12}, {0.15f, 0.3f, 0.15f}, shirt);
    part(Shape::Sphere, {0, 1.68f, 0}, {0, 0, 0}, {0.34f, 0.36f, 0.34f}, 0xe0a878);       // head
    part(Shape::Cylinder, {0, 1.86f, 0}, {0, 0, 0}, {0.62f, 0.02f, 0.62f}, hat);           // brim
    part(Shape::Cylinder, {0, 1.95f, 0}, {0, 0, 0}, {0.32f, 0.1f, 0.32f}, hat);            // crown
}

void Building(FrameData& f, glm::vec3 p, float w, float h, unsigned wall, unsigned trim) {
    Add(f, Shape::Box, p + glm::vec3(0, h / 2, 0), {0, 0, 0}, {w, h, 6}, wall);
    Add(f, Shape::Box, p + glm::vec3(0, h + 0.6f, -3.0f), {0, 0, 0}, {w, 1.2f, 0.25f}, wall);  // false front
    Add(f, Shape::Box, p + glm::vec3(0, h + 1.25f, -3.0f), {0, 0, 0}, {w + 0.3f, 0.12f, 0.4f}, trim);
    Add(f, Shape::Box, p + glm::vec3(0, 2.9f, -3.6f), {0, 0, 0}, {w, 0.1f, 1.4f}, trim);  // porch roof
    for (float x : {-w / 2 + 0.3f, w / 2 - 0.3f})
        Add(f, Shape::Box, p + glm::vec3(x, 1.45f, -4.2f), {0, 0, 0}, {0.14f, 2.9f, 0.14f}, trim);
    Add(f, Shape::Box, p + glm::vec3(0, 1.1f, -3.02f), {0, 0, 0}, {1.0f, 2.2f, 0.1f}, 0x5a3a22);  // door
    for (float x : {-w / 4 - 0.2f, w / 4 + 0.2f})
        Add(f, Shape::Box, p + glm::vec3(x, 1.6f, -3.02f), {0, 0, 0}, {0.8f, 0.9f, 0.08f}, 0x2a3340);
}

void BuildScene(FrameData& f) {
    f.Clear();
    app::CameraPass pass;
    pass.camera.position = {0.3f, 1.7f, -9.f};
    pass.camera.rotation = platform::math::Euler({6.f, 0.f, 0.f});
    pass.camera.fieldOfView = 60.f;
    f.passes.push_back(pass);
    const app::CameraView& camera = f.passes[0].camera;
    Add(f, Shape::Plane, {0, 0, 40}, {0, 0, 0}, {16, 1, 16}, 0xd9a86c);      // desert floor
    Add(f, Shape::Box, {0, 0.01f, 30}, {0, 0, 0}, {6, 0.02f, 120}, 0xc48d55);  // street
    unsigned walls[] = {0xb5643c, 0xc9a27a, 0x8e5a3c, 0xd8b48a, 0xa0522d, 0xc08552};
    for (int i = 0; i < 8; ++i) {
        float z = static_cast<float>(i) * 7.f;
        Building(f, {-7.5f, 0, z}, 6.f, 4.f + static_cast<float>(i % 3), walls[i % 6], 0x6b4226);
        Building(f, {7.5f, 0, z + 3}, 6.f, 3.5f + static_cast<float>((i + 1) % 3), walls[(i + 3) % 6],
                 0x5d3a1f);
    }
    // Canyon walls behind the town.
    for (int i = 0; i < 14; ++i) {
        float a = static_cast<float>(i) * 0.45f;
        float x = -60.f + static_cast<float>(i) * 9.f;
        float h = 18.f + 8.f * std::sin(a * 2.3f);
        Add(f, Shape::Box, {x, h / 2 - 1, 95 + 6 * std::sin(a)}, {0, a * 20, 0}, {12, h, 10},
            i % 2 ? 0xb4573a : 0xc46a45);
        Add(f, Shape::Box, {x + 2, h + 1, 95 + 6 * std::sin(a)}, {0, a * 20 + 10, 0}, {9, 4, 8}, 0xa14b30);
    }
    // Crates, barrels, cover, cacti.
    for (int i = 0; i < 24; ++i) {
        float z = 2.f + static_cast<float>(i) * 2.4f;
        float x = (i % 2 ? 2.6f : -2.6f) + 0.3f * std::sin(static_cast<float>(i));
        if (i % 3 == 0) {
            Add(f, Shape::Box, {x, 0.45f, z}, {0, static_cast<float>(i) * 17.f, 0}, glm::vec3(0.9f), 0x9c6b3c);
            Add(f, Shape::Box, {x, 0.45f, z}, {0, static_cast<float>(i) * 17.f, 0}, {0.95f, 0.12f, 0.95f}, 0x6e4a28);
        } else if (i % 3 == 1) {
            Add(f, Shape::Cylinder, {x, 0.5f, z}, {0, 0, 0}, {0.7f, 0.5f, 0.7f}, 0x7a4a2a);
            Add(f, Shape::Cylinder, {x, 0.75f, z}, {0, 0, 0}, {0.72f, 0.03f, 0.72f}, 0x3c3c3c);
            Add(f, Shape::Cylinder, {x, 0.25f, z}, {0, 0, 0}, {0.72f, 0.03f, 0.72f}, 0x3c3c3c);
        } else {
            Add(f, Shape::Box, {x, 0.55f, z}, {0, 0, 0}, {1.6f, 1.1f, 0.35f}, 0x8a7a6a);  // cover wall
        }
    }
    for (int i = 0; i < 20; ++i) {
        float x = (i % 2 ? 1 : -1) * (14.f + static_cast<float>(i % 5) * 3.f);
        float z = 5.f + static_cast<float>(i) * 4.f;
        Add(f, Shape::Capsule, {x, 1.2f, z}, {0, 0, 0}, {0.5f, 1.2f, 0.5f}, 0x5d8a4a);
        Add(f, Shape::Capsule, {x + 0.45f, 1.5f, z}, {0, 0, -30}, {0.3f, 0.4f, 0.3f}, 0x5d8a4a);
        Add(f, Shape::Capsule, {x - 0.4f, 1.2f, z}, {0, 0, 30}, {0.28f, 0.35f, 0.28f}, 0x5d8a4a);
    }
    // Enemies by type: melee red, ranged blue, thrower green, exploding orange.
    const unsigned shirts[] = {0xc0392b, 0x2e6db4, 0x3f8f3f, 0xe67e22};
    const unsigned hats[] = {0x3b2a1a, 0x1e1e1e, 0x6b4a2a, 0x4a4a4a};
    for (int i = 0; i < 12; ++i) {
        float x = -2.5f + static_cast<float>(i % 4) * 1.7f;
        float z = 6.f + static_cast<float>(i / 4) * 6.f;
        Character(f, {x, 0, z}, 180.f + static_cast<float>(i) * 9.f, shirts[i % 4], hats[i % 4]);
    }
    // Dust particles and a trajectory line.
    app::ParticleDraw dust;
    for (int i = 0; i < 80; ++i) {
        float t = static_cast<float>(i);
        dust.particles.push_back({{std::sin(t * 1.7f) * 4.f, 0.3f + std::fmod(t * 0.37f, 2.f), 4.f + std::fmod(t * 3.1f, 30.f)},
                                  0.25f + std::fmod(t * 0.13f, 0.3f), t * 20.f, {0.95f, 0.85f, 0.7f, 0.35f}});
    }
    f.particles.push_back(dust);
    app::LineDraw arc;
    for (int i = 0; i <= 20; ++i) {
        float t = static_cast<float>(i) / 20.f;
        arc.points.push_back({0.6f - t * 1.5f, 1.2f + 3.f * t - 3.5f * t * t, -6.f + 12.f * t});
    }
    arc.startColor = {1, 1, 1, 0.9f};
    arc.endColor = {1, 0.9f, 0.3f, 0.2f};
    arc.startWidth = 0.06f;
    arc.endWidth = 0.03f;
    f.lines.push_back(arc);
    // Player arms and gun in front of the camera.
    const glm::mat4 cam = glm::translate(glm::mat4(1), camera.position) * glm::mat4_cast(camera.rotation);
    auto held = [&](Shape s, glm::vec3 lp, glm::vec3 e, glm::vec3 sc, unsigned rgb) {
        f.meshes.push_back({s, cam * Trs(lp, e, sc), Hex(rgb), 0.f});
    };
    held(Shape::Capsule, {0.32f, -0.38f, 0.45f}, {70, 0, 0}, {0.13f, 0.28f, 0.13f}, 0x8a5a3a);  // sleeve
    held(Shape::Sphere, {0.3f, -0.3f, 0.72f}, {0, 0, 0}, {0.12f, 0.12f, 0.14f}, 0xe0a878);      // hand
    held(Shape::Box, {0.3f, -0.22f, 0.85f}, {0, 0, 0}, {0.07f, 0.09f, 0.42f}, 0x3a3a3a);         // barrel
    held(Shape::Cylinder, {0.3f, -0.2f, 0.82f}, {90, 0, 0}, {0.1f, 0.09f, 0.1f}, 0x555555);      // cylinder
    held(Shape::Box, {0.3f, -0.3f, 0.7f}, {-20, 0, 0}, {0.06f, 0.16f, 0.08f}, 0x6b4226);         // grip

    // HUD.
    const float W = 540, H = 960, s = W / 1080.f;
    auto img = [&](float x, float y, float w, float h, glm::vec4 c, float r) {
        app::UiImage i;
        i.rect = {x * s, y * s, w * s, h * s};
        i.color = c;
        i.cornerRadius = r * s;
        return i;
    };
    auto text = [&](float x, float y, float w, float h, const char* t, float size, glm::vec4 c) {
        app::UiText u;
        u.rect = {x * s, y * s, w * s, h * s};
        u.runs.push_back({t, c, true});
        u.pixelSize = size * s;
        u.shadow = true;
        return u;
    };
    (void)H;
    f.ui.Add(img(40, 1780, 300, 90, {0, 0, 0, 0.45f}, 45));
    f.ui.Add(img(55, 1795, 60, 60, Hex(0xf5c542), 30));
    f.ui.Add(text(120, 1780, 200, 90, "1 250", 54, {1, 1, 1, 1}));
    f.ui.Add(img(740, 1780, 300, 90, {0, 0, 0, 0.45f}, 45));
    f.ui.Add(text(740, 1780, 300, 90, "LEVEL 7", 50, {1, 1, 1, 1}));
    app::UiImage back = img(240, 140, 600, 44, {0, 0, 0, 0.5f}, 22);
    f.ui.Add(back);
    app::UiImage bar = img(246, 146, 588, 32, Hex(0x5cd65c), 16);
    bar.filled = true;
    bar.fillAmount = 0.7f;
    f.ui.Add(bar);
    app::UiImage ring = img(900, 120, 140, 140, {1, 1, 1, 0.9f}, 70);
    ring.filled = true;
    ring.fillMethod = app::FillMethod::Radial360;
    ring.fillOrigin = 2;
    ring.fillAmount = 0.62f;
    f.ui.Add(img(895, 115, 150, 150, {0, 0, 0, 0.45f}, 75));
    f.ui.Add(ring);
    f.ui.Add(text(880, 100, 180, 180, "6", 64, {1, 1, 1, 1}));
    app::UiText tip;
    tip.rect = {100 * s, 300 * s, 880 * s, 140 * s};
    tip.runs = {{"Drag to aim, ", {1, 1, 1, 1}, false}, {"release", {1, 0.8f, 0.2f, 1}, true},
                {" to shoot!", {1, 1, 1, 1}, false}};
    tip.pixelSize = 56 * s;
    tip.shadow = true;
    f.ui.Add(tip);
    // Crosshair.
    app::UiImage ch = img(520, 940, 40, 40, {1, 1, 1, 0.9f}, 20);
    ch.outline = 3 * s;
    f.ui.Add(ch);
}

app::SdlWindow* OpenWindow(std::string* error) {
    static app::SdlWindow* window = nullptr;
    static std::string openError;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto* w = new app::SdlWindow();
        app::WindowOptions o;
        o.width = std::getenv("BENCH_W") ? std::atoi(std::getenv("BENCH_W")) : 540;
        o.height = std::getenv("BENCH_H") ? std::atoi(std::getenv("BENCH_H")) : 960;
        o.title = "Railshot render benchmark";
        if (w->Open(o, &openError)) window = w;
        else delete w;
    }
    if (!window && error) *error = openError;
    return window;
}

void BM_RenderFrame(benchmark::State& state) {
    std::string error;
    app::SdlWindow* w = OpenWindow(&error);
    if (!w) {
        state.SkipWithError(error.c_str());
        return;
    }
    FrameData frame;
    BuildScene(frame);
    if (std::getenv("BENCH_NOUI")) frame.ui.Clear();
    if (std::getenv("BENCH_NOMESH")) frame.meshes.clear();
    if (std::getenv("BENCH_NOSKY")) frame.passes[0].clear = app::CameraPass::SolidColor;
    const glm::vec3 base = frame.passes[0].camera.position;
    float t = 0;
    for (auto _ : state) {
        w->PumpEvents();
        t += 1.f / 60.f;
        frame.passes[0].camera.position = base + glm::vec3(std::sin(t) * 0.5f, 0, t * 0.5f);
        w->RenderFrameData(frame);
        w->Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = static_cast<double>(frame.meshes.size());
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--shot=", 7) == 0) {
            std::string error;
            app::SdlWindow* w = OpenWindow(&error);
            if (!w) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            FrameData frame;
            BuildScene(frame);
            w->PumpEvents();
            w->RenderFrameData(frame);
            if (!w->SaveScreenshot(argv[i] + 7, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            std::printf("%zu meshes; saved %s\n", frame.meshes.size(), argv[i] + 7);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
