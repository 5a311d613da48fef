// The predicted arc, recomputed every frame while a stick is ready: up to maxPoints - 1 ray
// casts against a level-sized scene (a 300-unit route of floor tiles and walls, cover and
// enemies). 50 points is the component's default, 120 what the level's throw rig draws.
#include <benchmark/benchmark.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"
#include "weapons/TrajectoryPredictor.h"

using namespace platform;

namespace {

struct Level {
    World world;
    TrajectoryPredictor* predictor = nullptr;

    Level() {
        Log::SetPrintLevel(LogLevel::Off);
        auto box = [&](const vec3& p, const vec3& size) {
            Object* o = world.CreateObject("Box");
            o->transform().SetPosition(p);
            o->AddComponent<BoxCollider>()->size = size;
        };
        for (int i = 0; i < 30; ++i) {
            box({0, -0.5f, i * 10.f + 5}, {12, 1, 10});
            box({-6, 2, i * 10.f + 5}, {0.5f, 4, 10});
            box({6, 2, i * 10.f + 5}, {0.5f, 4, 10});
            box({(i % 3 - 1) * 3.f, 0.5f, i * 10.f + 8}, {2, 1, 0.5f});
        }
        for (int i = 0; i < 80; ++i) {
            Object* o = world.CreateObject("Enemy");
            o->transform().SetPosition({(i % 5 - 2) * 2.f, 1, i * 3.7f + 12});
            o->AddComponent<CapsuleCollider>();
        }
        Object* rig = world.CreateObject("Rig");
        rig->AddComponent<LineRenderer>();
        predictor = rig->AddComponent<TrajectoryPredictor>();
        predictor->trajectoryLine = rig->GetComponent<LineRenderer>();
        predictor->hitMarker = world.CreateObject("Marker");
        world.Step(1.f / 60.f);
    }
};

ProjectileProperties Throw(const vec3& dir, float speed = 14) {
    ProjectileProperties p;
    p.direction = glm::normalize(dir);
    p.initialPosition = {0, 1.5f, 40};
    p.initialSpeed = speed;
    p.drag = 0.1f;
    return p;
}

// A throw that lands on the floor some 10 units ahead (about 40 steps).
void BM_PredictLanding(benchmark::State& state) {
    Level level;
    const ProjectileProperties p = Throw({0, 0.25f, 1});
    for (auto _ : state) level.predictor->PredictTrajectory(p);
}
BENCHMARK(BM_PredictLanding);

// The throw rig's far throw: 24 units a second, 10 degrees up, landing some 25 units ahead
// (about 55 steps).
void BM_PredictFarThrow(benchmark::State& state) {
    Level level;
    level.predictor->maxPoints = 120;
    const ProjectileProperties p = Throw({0, 0.18f, 1}, 24);
    for (auto _ : state) level.predictor->PredictTrajectory(p);
}
BENCHMARK(BM_PredictFarThrow);

// Straight up: all maxPoints - 1 rays and no hit (the worst frame).
void BM_PredictOpenSky(benchmark::State& state) {
    Level level;
    level.predictor->maxPoints = static_cast<int>(state.range(0));
    const ProjectileProperties p = Throw({0, 1, 0.05f});
    for (auto _ : state) level.predictor->PredictTrajectory(p);
}
BENCHMARK(BM_PredictOpenSky)->Arg(50)->Arg(120);

}  // namespace

BENCHMARK_MAIN();
