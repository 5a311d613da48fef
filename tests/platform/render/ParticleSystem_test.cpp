/*
 * Drives ParticleSystem in a small test world and checks its counts, states and particle values.
 * Tests get an idle effect from MakeIdle, set the fields under test, then emit through Play, which
 * works as time passes, or Emit, which adds particles at once. Time moves through tw.Step and
 * tw.Advance. The world belongs to the fixture, which gtest builds anew for each test, so no
 * effect carries over.
 */
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/render/ParticleWorld.h"
#include "platform/scene/Random.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    // A system that does nothing until told: no steady rate, no bursts, not playing.
    ParticleSystem* MakeIdle(const std::string& name = "Effect", Object* parent = nullptr) {
        Object* o = tw.Create(name, parent);
        // The object is inactive while the component is added, because hooks may run inside
        // AddComponent on an active object, before playOnAwake could be cleared.
        o->SetActive(false);
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->rateOverTime = 0.f;
        p->looping = false;
        o->SetActive(true);
        return p;
    }
    test::TestWorld tw;
};

TEST_F(ParticleTest, BurstCountsAndLifetime) {
    ParticleSystem* p = MakeIdle();
    p->duration = 1.f;
    p->startLifetime = 0.5f;
    // The values are time, count, repeats, interval and probability. With 0.5 s to live, the
    // thirty are still there after 0.4 s and gone after 0.55 s, while the 1 s cycle runs on until
    // the last advance passes it.
    p->bursts = {ParticleBurst{0.f, 30, 1, 0.01f, 1.f}};
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    tw.Step();
    EXPECT_EQ(p->ParticleCount(), 30);
    tw.Advance(0.4f);
    EXPECT_EQ(p->ParticleCount(), 30);
    tw.Advance(0.15f);
    EXPECT_EQ(p->ParticleCount(), 0);
    // Still in its cycle: playing, though nothing is alive.
    EXPECT_TRUE(p->IsPlaying());
    tw.Advance(0.5f);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->IsStopped());
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleTest, RepeatedAndLoopingBursts) {
    struct Case {
        const char* what;
        ParticleBurst burst;
        float duration;
        bool looping;
        float seconds;
        int expected;
    };
    // A repeat count of 0 means repeat until the cycle ends: in 0.35 s, bursts fall at 0, 0.1, 0.2
    // and 0.3 s, so 4 x 10 = 40. The looping case starts cycles at 0, 0.5 and 1.0 s, so 3 x 5 =
    // 15.
    const Case cases[] = {
        {"three repeats 0.1 s apart", {0.f, 10, 3, 0.1f, 1.f}, 5.f, false, 0.25f, 30},
        {"repeats stop at the cycle's end", {0.f, 10, 0, 0.1f, 1.f}, 0.35f, false, 2.f, 40},
        {"a looping cycle fires again", {0.f, 5, 1, 0.01f, 1.f}, 0.5f, true, 1.2f, 15},
        {"a late burst waits for its time", {0.3f, 7, 1, 0.01f, 1.f}, 1.f, false, 0.25f, 0},
        {"probability 0 never fires", {0.f, 10, 1, 0.01f, 0.f}, 1.f, false, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* p = MakeIdle(c.what);
        // Particles outlive the case, so the live count equals the number emitted.
        p->startLifetime = 100.f;
        p->bursts = {c.burst};
        p->duration = c.duration;
        p->looping = c.looping;
        p->Play();
        tw.Advance(c.seconds);
        EXPECT_EQ(p->ParticleCount(), c.expected);
        Destroy(p->GetObject());
        tw.Step();
    }
}

TEST_F(ParticleTest, SteadyRateAndMaxParticles) {
    ParticleSystem* p = MakeIdle();
    p->duration = 10.f;
    p->startLifetime = 100.f;
    p->rateOverTime = 60.f;
    p->Play();
    tw.Advance(1.f);
    EXPECT_NEAR(p->ParticleCount(), 60, 1);
    // Another second at this rate would reach about 120, so the cap is what holds the count at 70.
    // Emit obeys the same cap.
    p->maxParticles = 70;
    tw.Advance(1.f);
    EXPECT_EQ(p->ParticleCount(), 70);
    p->Emit(5);
    EXPECT_EQ(p->ParticleCount(), 70);
}

TEST_F(ParticleTest, RandomLifetimesStayInTheirRange) {
    ParticleSystem* p = MakeIdle();
    p->startLifetime = ParticleRange(0.2f, 0.6f);
    p->Emit(200);
    float shortest = 1e9f, longest = 0.f;
    for (const Particle& q : p->Particles()) {
        shortest = std::min(shortest, q.lifetime);
        longest = std::max(longest, q.lifetime);
    }
    EXPECT_GE(shortest, 0.2f);
    EXPECT_LE(longest, 0.6f);
    // These bounds show that draws spread over the range: each end zone is an eighth of the 0.4 s
    // span, so 200 even draws would almost surely hit both.
    EXPECT_LT(shortest, 0.25f);
    EXPECT_GT(longest, 0.55f);
    tw.Advance(0.3f);
    EXPECT_GT(p->ParticleCount(), 0);
    EXPECT_LT(p->ParticleCount(), 200);
    tw.Advance(0.35f);
    EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticleTest, StopLetsParticlesFinishThenRunsTheStopAction) {
    ParticleSystem* p = MakeIdle();
    p->looping = true;
    p->rateOverTime = 100.f;
    p->startLifetime = 0.3f;
    p->stopAction = ParticleStopAction::Destroy;
    p->Play();
    tw.Advance(0.5f);
    const int alive = p->ParticleCount();
    EXPECT_GT(alive, 10);
    // The stop action destroys the object and would leave p dangling, so the end is checked
    // through a Ref, which then tests false.
    Ref<ParticleSystem> ref = p;
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->IsAlive());
    tw.Step();
    EXPECT_LE(p->ParticleCount(), alive);  // no new ones
    EXPECT_GT(p->ParticleCount(), 0);
    tw.Advance(0.4f);
    EXPECT_FALSE(ref);  // the effect removed itself once the last particle died
}

TEST_F(ParticleTest, StopActionDisableAndClear) {
    ParticleSystem* p = MakeIdle();
    p->stopAction = ParticleStopAction::Disable;
    p->startLifetime = 0.1f;
    p->duration = 0.05f;
    p->bursts = {ParticleBurst{}};
    p->Play();
    tw.Step();
    EXPECT_GT(p->ParticleCount(), 0);
    // Clear removes the particles but does not cancel the stop action: once the 0.05 s cycle is
    // over with nothing alive, the object is switched off.
    p->Clear();
    EXPECT_EQ(p->ParticleCount(), 0);
    tw.Advance(0.2f);
    EXPECT_FALSE(p->GetObject()->ActiveSelf());
}

TEST_F(ParticleTest, PauseFreezesAndDeactivationClears) {
    ParticleSystem* p = MakeIdle();
    p->looping = true;
    p->rateOverTime = 50.f;
    p->startLifetime = 5.f;
    p->startSpeed = 2.f;
    p->Play();
    tw.Advance(0.5f);
    p->Pause();
    EXPECT_TRUE(p->IsPaused());
    const int count = p->ParticleCount();
    // Copied by value, so the old position survives for the comparison. The 5 s lifetime outlasts
    // the test, so no particle dies of age and blurs the counts.
    const vec3 where = p->Particles().front().position;
    tw.Advance(0.5f);
    EXPECT_EQ(p->ParticleCount(), count);
    EXPECT_EQ(p->Particles().front().position, where);
    p->Play();  // resumes
    tw.Step(3);
    EXPECT_GT(p->ParticleCount(), count);

    p->GetObject()->SetActive(false);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
    // Shown again, an effect that plays on awake starts afresh.
    p->playOnAwake = true;
    p->GetObject()->SetActive(true);
    EXPECT_TRUE(p->IsPlaying());
}

TEST_F(ParticleTest, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = MakeIdle("Muzzle");
    ParticleSystem* child = MakeIdle("Sparks", parent->GetObject());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    parent->Stop();
    EXPECT_FALSE(child->IsPlaying());
    // Commands go down the hierarchy, not up: playing the child leaves the parent stopped.
    child->Play();
    EXPECT_FALSE(parent->IsPlaying());
}

TEST_F(ParticleTest, MotionGravityAndSpaces) {
    ParticleSystem* local = MakeIdle("Local");
    local->GetObject()->transform().SetPosition({0, 10, 0});
    local->startSpeed = 0.f;
    local->startLifetime = 10.f;
    // With no speed and no radius the particle starts at the object's origin and gravity alone
    // moves it: about 4.9 down in the first second, from height 10 to about 5.1.
    local->shapeRadius = 0.f;
    local->gravityModifier = 1.f;
    local->Emit(1);
    tw.Advance(1.f);
    const Particle& q = local->Particles().front();
    EXPECT_NEAR(q.velocity.y, -9.81f, 0.05f);
    EXPECT_NEAR(local->WorldPosition(q).y, 10.f - 4.9f, 0.2f);
    // Local particles move with the object; world ones stay where they were emitted.
    ParticleSystem* world = MakeIdle("World");
    world->simulationSpace = ParticleSimulationSpace::World;
    world->startSpeed = 0.f;
    world->startLifetime = 10.f;
    world->shapeRadius = 0.f;
    world->Emit(1);
    local->gravityModifier = 0.f;
    local->Clear();
    local->Emit(1);
    // No step runs between this reading and the checks below, so WorldPosition has to use the
    // object's current transform.
    const vec3 before = local->WorldPosition(local->Particles().front());
    local->GetObject()->transform().SetPosition({5, 10, 0});
    world->GetObject()->transform().SetPosition({5, 0, 0});
    EXPECT_NEAR(local->WorldPosition(local->Particles().front()).x, before.x + 5.f, 1e-4f);
    EXPECT_NEAR(world->WorldPosition(world->Particles().front()).x, 0.f, 1e-4f);
}

TEST_F(ParticleTest, ConeAndSphereDirections) {
    ParticleSystem* cone = MakeIdle("Cone");
    cone->shapeAngle = 20.f;
    cone->shapeRadius = 0.f;
    cone->Emit(300);
    for (const Particle& q : cone->Particles())
        ASSERT_LE(math::Angle(q.velocity, math::kForward), 20.01f);
    ParticleSystem* hemi = MakeIdle("Hemisphere");
    hemi->shape = ParticleShapeType::Hemisphere;
    hemi->shapeRadius = 2.f;
    hemi->Emit(300);
    for (const Particle& q : hemi->Particles()) {
        ASSERT_GE(q.velocity.z, 0.f);
        ASSERT_LE(glm::length(q.position), 2.0001f);
    }
}

TEST_F(ParticleTest, ColourAndSizeOverLifetime) {
    ParticleSystem* p = MakeIdle();
    p->startColor = Color(1, 0.5f, 0, 1);
    p->endColor = Color(1, 1, 1, 0);
    p->startSize = 2.f;
    p->endSize = 0.5f;
    p->startLifetime = 1.f;
    p->Emit(1);
    Particle q = p->Particles().front();
    EXPECT_EQ(p->ColorOf(q), Color(1, 0.5f, 0, 1));
    q.age = 0.5f;
    EXPECT_FLOAT_EQ(p->ColorOf(q).a, 0.5f);
    // The end colour multiplies the start colour instead of replacing it: halfway, green is 0.5 x
    // 1 = 0.5, where a plain blend from 0.5 to 1 would give 0.75.
    EXPECT_FLOAT_EQ(p->ColorOf(q).g, 0.5f);
    EXPECT_FLOAT_EQ(p->SizeOf(q), 1.5f);  // 2 x (halfway from 1 to 0.5)
}

TEST_F(ParticleTest, SeededAndIndependentOfTheGameRandom) {
    ParticleSystem* a = MakeIdle("A");
    ParticleSystem* b = MakeIdle("B");
    a->randomSeed = b->randomSeed = 42;
    a->shape = b->shape = ParticleShapeType::Sphere;
    a->startSpeed = b->startSpeed = ParticleRange(1.f, 3.f);
    Random::Seed(7);
    // This is the second number drawn after seeding with 7. Below, the generator is seeded again
    // and one number is drawn, so a draw made while emitting would shift the next one and fail the
    // comparison.
    const uint64_t expected = [] {
        Random::Seed(7);
        Random::NextBits();
        return Random::NextBits();
    }();
    Random::Seed(7);
    Random::NextBits();
    a->Emit(50);
    b->Emit(50);
    // Emitting drew nothing from the game's generator.
    EXPECT_EQ(Random::NextBits(), expected);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
        EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
    }
}

TEST_F(ParticleTest, StartDelayAndRestartAfterACycle) {
    ParticleSystem* p = MakeIdle();
    p->startDelay = 0.5f;
    p->duration = 0.2f;
    p->startLifetime = 2.f;
    p->bursts = {ParticleBurst{0.f, 4, 1, 0.01f, 1.f}};
    p->Play();
    tw.Advance(0.4f);
    EXPECT_EQ(p->ParticleCount(), 0);
    tw.Advance(0.2f);
    EXPECT_EQ(p->ParticleCount(), 4);
    // The cycle is over but particles fly: Play starts the next cycle at once.
    tw.Advance(0.3f);
    EXPECT_FALSE(p->IsEmitting());
    // The delayed cycle ran from 0.5 to 0.7 s, and its 4 particles live for 2 s. Without a delay
    // the new burst fires on the next step, giving 4 + 4 = 8.
    p->startDelay = 0.f;
    p->Play();
    tw.Step();
    EXPECT_EQ(p->ParticleCount(), 8);
}

}  // namespace
