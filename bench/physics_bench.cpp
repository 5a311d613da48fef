// Physics queries against a level-sized scene of 200 colliders: a route 300 units long with
// walls, floor tiles, cover, stop-area triggers and enemies made of capsules and heads.
#include <benchmark/benchmark.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"

using namespace platform;

namespace {

struct Level {
    World world;
    std::vector<Object*> enemies;

    Level() {
        Log::SetPrintLevel(LogLevel::Off);
        int count = 0;
        auto box = [&](const vec3& p, const vec3& size, bool trigger, int layer) {
            Object* o = world.CreateObject("Box" + std::to_string(count++));
            o->transform().SetPosition(p);
            o->SetLayer(layer);
            auto* b = o->AddComponent<BoxCollider>();
            b->size = size;
            b->isTrigger = trigger;
        };
        const int wall = Layers::NameToLayer("Wall");
        // 30 floor tiles and 60 wall panels along z.
        for (int i = 0; i < 30; ++i)
            box({0, -0.5f, i * 10.f + 5}, {12, 1, 10}, false, Layers::kDefault);
        for (int i = 0; i < 30; ++i) {
            box({-6, 2, i * 10.f + 5}, {0.5f, 4, 10}, false, wall);
            box({6, 2, i * 10.f + 5}, {0.5f, 4, 10}, false, wall);
        }
        // 20 stop areas and 30 pieces of cover.
        for (int i = 0; i < 20; ++i)
            box({0, 1, i * 15.f + 7}, {10, 3, 2}, true, Layers::NameToLayer("Trigger"));
        for (int i = 0; i < 30; ++i)
            box({(i % 3 - 1) * 3.f, 0.5f, i * 10.f + 8}, {2, 1, 0.5f}, false,
                Layers::NameToLayer("Cover"));
        // 20 barrels.
        for (int i = 0; i < 20; ++i) {
            Object* o = world.CreateObject("Barrel" + std::to_string(i));
            o->transform().SetPosition({i % 2 ? 4.5f : -4.5f, 0.6f, i * 15.f + 3});
            o->SetLayer(Layers::NameToLayer("Prop"));
            o->AddComponent<CapsuleCollider>()->height = 1.2f;
        }
        // 20 enemies: a kinematic body, a capsule and a head sphere on child objects (60).
        for (int i = 0; i < 20; ++i) {
            Object* e = world.CreateObject("Enemy" + std::to_string(i));
            e->transform().SetPosition({(i % 5 - 2) * 2.f, 0, i * 15.f + 12});
            e->AddComponent<Rigidbody>()->isKinematic = true;
            Object* body = world.CreateObject("Body", e);
            auto* cap = body->AddComponent<CapsuleCollider>();
            cap->center = {0, 0.9f, 0};
            cap->radius = 0.35f;
            cap->height = 1.8f;
            Object* head = world.CreateObject("Head", e);
            head->transform().SetLocalPosition({0, 1.7f, 0});
            head->SetLayer(Layers::NameToLayer("Head"));
            head->AddComponent<SphereCollider>()->radius = 0.2f;
            enemies.push_back(e);
        }
        world.Step(0.02f);
        const size_t n = world.GetSystem<PhysicsWorld>()->ColliderCount();
        if (n != 200) std::abort();
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

// One shot from the camera down the route: hits the head of an enemy 12 units ahead.
void BM_Raycast(benchmark::State& state) {
    Level& level = TheLevel();
    const Ray ray{{-4, 1.7f, 0}, glm::normalize(vec3(0, 0, 12))};
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::Raycast(ray, &hit));
        benchmark::DoNotOptimize(hit);
    }
    (void)level;
}
BENCHMARK(BM_Raycast);

// A shot across the level's length that meets nothing until the far end.
void BM_RaycastLong(benchmark::State& state) {
    TheLevel();
    const Ray ray{{0, 3.5f, 0}, {0, 0, 1}};
    RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(ray, &hit));
}
BENCHMARK(BM_RaycastLong);

// The trajectory predictor's frame: 49 short casts along a thrown stick's arc.
void BM_PredictorFrame49Casts(benchmark::State& state) {
    TheLevel();
    const vec3 g(0, -9.81f, 0);
    const float dt = 0.025f;
    RaycastHit hit;
    for (auto _ : state) {
        vec3 v = glm::normalize(vec3(0.1f, 0.5f, 1)) * 15.f;
        vec3 p(0, 1.5f, 20);
        int hits = 0;
        for (int i = 1; i < 50; ++i) {
            v = (v + g * dt) * Physics::DragFactor(0.1f, dt);
            const vec3 next = p + v * dt;
            const vec3 d = next - p;
            if (Physics::Raycast(p, d, &hit, glm::length(d) * 1.1f)) {
                ++hits;
                break;
            }
            p = next;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PredictorFrame49Casts);

// The same 49 casts along an arc into open space (none stops early).
void BM_Frame49CastsNoHit(benchmark::State& state) {
    TheLevel();
    RaycastHit hit;
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < 49; ++i) {
            const vec3 p(0, 5 + i * 0.05f, 20 + i * 0.35f);
            hits += Physics::Raycast(p, {0, 0.1f, 1}, &hit, 0.4f);
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Frame49CastsNoHit);

// An explosion's radius test at an enemy group.
void BM_OverlapSphere(benchmark::State& state) {
    TheLevel();
    for (auto _ : state) benchmark::DoNotOptimize(Physics::OverlapSphere({0, 1, 42}, 10.f));
}
BENCHMARK(BM_OverlapSphere);

// A ray cast in a frame in which every enemy walked (the query first takes the new places).
void BM_RaycastAfterEnemiesMoved(benchmark::State& state) {
    Level& level = TheLevel();
    const Ray ray{{-4, 1.7f, 0}, glm::normalize(vec3(0, 0, 12))};
    RaycastHit hit;
    float t = 0;
    for (auto _ : state) {
        t += 0.001f;
        for (Object* e : level.enemies)
            e->transform().Translate({0, 0, t > 0.5f ? -0.001f : 0.001f}, true);
        if (t > 1) t = 0;
        benchmark::DoNotOptimize(Physics::Raycast(ray, &hit));
    }
}
BENCHMARK(BM_RaycastAfterEnemiesMoved);

// One physics step of the level (nothing dynamic: syncing, detection, trigger bookkeeping).
void BM_PhysicsStep(benchmark::State& state) {
    Level& level = TheLevel();
    for (auto _ : state) level.world.Step(0.02f);
}
BENCHMARK(BM_PhysicsStep);

}  // namespace

BENCHMARK_MAIN();
