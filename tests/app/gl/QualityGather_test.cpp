// What the low quality preset leaves out of a frame: fog, the blob shadows and half the
// particles (the lower resolution is the window's, beyond the gathered frame).
#include <gtest/gtest.h>

#include "app/gl/Fonts.h"
#include "app/gl/FrameData.h"
#include "app/gl/WorldGather.h"
#include "platform/input/Screen.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

TEST(QualityGather, TheLowPresetDrawsNoFogNoBlobShadowsAndHalfTheParticles) {
    Screen::SetSize(1080, 1920);
    test::TestWorld tw;
    app::Fonts fonts;
    tw.Make<MeshRenderer>("Crate")->mesh = PrimitiveType::Box;
    auto* blob = tw.Make<MeshRenderer>("Shadow");
    blob->material.name = "BlobShadow";
    tw.Make<RenderSettings>("Settings")->fog = true;
    auto* sparks = tw.Make<ParticleSystem>("Sparks");
    tw.Step();
    // Emitted after the only Step, so both gathers below see the same burst at the same age.
    sparks->Emit(40);
    // Each call fills a fresh FrameData under the quality level set at that moment, so the level
    // must be set before calling.
    const auto gather = [&] {
        app::FrameData f;
        app::GatherFrame(tw.world, 1080, 1920, fonts, &f);
        return f;
    };
    const auto particles = [](const app::FrameData& f) {
        size_t n = 0;
        for (const auto& d : f.particles) n += d.particles.size();
        return n;
    };

    QualitySettings::SetQualityLevel(QualitySettings::kHigh);
    const app::FrameData high = gather();
    QualitySettings::SetQualityLevel(QualitySettings::kLow);
    const app::FrameData low = gather();
    // The level is static and outlives this test. It goes back to high before the checks because a
    // failing ASSERT returns at once and would leave later tests on low.
    QualitySettings::SetQualityLevel(QualitySettings::kHigh);

    EXPECT_EQ(high.meshes.size(), 2u);
    ASSERT_EQ(low.meshes.size(), 1u);
    // Shows that the one mesh left is the crate, not the shadow.
    EXPECT_FALSE(low.meshes[0].softDisc);
    EXPECT_TRUE(high.environment.fog);
    EXPECT_FALSE(low.environment.fog);
    // Without this, zero particles in both frames would pass the halving check, as 0 == 0 / 2.
    ASSERT_GT(particles(high), 0u);
    EXPECT_EQ(particles(low), particles(high) / 2);
    // A level outside the presets is held to them.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kHigh);
    // The level is high here, so reading low afterwards shows that -2 was clamped, not ignored.
    QualitySettings::SetQualityLevel(-2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kLow);
    QualitySettings::SetQualityLevel(QualitySettings::kHigh);
}

}  // namespace
