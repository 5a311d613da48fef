// The window makes every shader variant ready before a frame needs it: the first muzzle flash
// of a level (a point light) must not stall its frame building shaders.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "app/gl/SceneRenderer.h"
#include "app/gl/ShaderWarmup.h"
#include "app/sdl/SdlWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using namespace app;

bool InView(const CameraPass& pass, const glm::vec3& p) {
    const glm::vec4 c = MakeViewMatrices(pass.camera, 9.f / 16.f).viewProjection * glm::vec4(p, 1);
    return c.w > 0.f && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
}

TEST(ShaderWarmup, FramesDrawEveryKindWithEachPointLightCountInTheScenesFog) {
    for (const auto& [fog, mode] : {std::pair{false, 0}, {true, 0}, {true, 1}, {true, 2}}) {
        Environment env;
        env.fog = fog;
        env.fogMode = mode;
        env.pointLights.push_back({});  // the scene's own lights are not the warm-up's
        const std::vector<FrameData> frames = WarmupFrames(env, kWarmScene | kWarmWorldText);
        ASSERT_EQ(frames.size(), 5u);
        int skies = 0;
        for (size_t lights = 0; lights < frames.size(); ++lights) {
            SCOPED_TRACE(testing::Message()
                         << "fog " << fog << " mode " << mode << ", " << lights << " point lights");
            const FrameData& f = frames[lights];
            EXPECT_EQ(FogVariant(f.environment), FogVariant(env));
            ASSERT_EQ(f.passes.size(), 1u);
            const CameraPass& pass = f.passes[0];
            skies += pass.clear == CameraPass::Sky ? 1 : 0;
            ASSERT_EQ(f.environment.pointLights.size(), lights);
            // Every light is chosen (in view), and the opaque meshes fall in both batches:
            // reached by the lights and out of their reach.
            bool reached = false, unreached = false, seeThrough = false, blob = false;
            for (const MeshDraw& m : f.meshes) {
                EXPECT_TRUE(InView(pass, glm::vec3(m.model[3])));
                if (m.softDisc) {
                    blob = true;
                    continue;
                }
                if (m.color.w < 0.999f) {
                    seeThrough = true;
                    continue;
                }
                bool lit = false;
                for (const PointLight& p : f.environment.pointLights) {
                    EXPECT_TRUE(InView(pass, p.position));
                    lit = lit ||
                          PointLightReaches(glm::vec4(p.position, p.range), glm::vec3(m.model[3]),
                                            BoundingRadius(m.shape, m.model));
                }
                (lit ? reached : unreached) = true;
            }
            EXPECT_EQ(reached, lights > 0);
            EXPECT_TRUE(unreached);
            EXPECT_TRUE(seeThrough);
            EXPECT_TRUE(blob);
            EXPECT_FALSE(f.dynamicMeshes.empty());
            EXPECT_FALSE(f.lines.empty());
            ASSERT_EQ(f.particles.size(), 2u);
            EXPECT_NE(f.particles[0].additive, f.particles[1].additive);
            ASSERT_FALSE(f.texts.empty());
            EXPECT_TRUE(InView(pass, glm::vec3(f.texts[0].model[3])));
        }
        EXPECT_EQ(skies, 1);
    }
    // The parts alone: world text only when asked for, and nothing else with it.
    for (const FrameData& f : WarmupFrames({}, kWarmScene)) {
        EXPECT_TRUE(f.texts.empty());
        EXPECT_FALSE(f.meshes.empty());
    }
    for (const FrameData& f : WarmupFrames({}, kWarmWorldText)) {
        EXPECT_EQ(f.texts.size(), 1u);
        EXPECT_TRUE(f.meshes.empty() && f.dynamicMeshes.empty() && f.lines.empty() &&
                    f.particles.empty());
        EXPECT_NE(f.passes.at(0).clear, CameraPass::Sky);
    }
    const UiDrawList ui = WarmupUi();
    EXPECT_EQ(ui.texts.size(), 1u);
    EXPECT_EQ(ui.models.size(), 1u);
    unsigned shapes = 0;
    for (const UiImage& i : ui.images) shapes |= 1u << static_cast<int>(i.shape);
    EXPECT_EQ(shapes, 0xFu);
}

// A frame of a level: opaque, see-through and shadowed meshes in reach of `lights` point
// lights (a muzzle flash, explosions), a deformed mesh, a tracer, smoke and sparks, a sign
// (when `signs`), and a HUD.
std::unique_ptr<FrameData> LevelFrame(int lights, bool fog, int fogMode, bool signs) {
    auto f = std::make_unique<FrameData>();
    CameraPass pass;
    pass.camera.position = glm::vec3(0.f, 1.6f, 0.f);
    f->passes.push_back(pass);
    f->environment.fog = fog;
    f->environment.fogMode = fogMode;
    for (int i = 0; i < lights; ++i)
        f->environment.pointLights.push_back(
            {glm::vec3(static_cast<float>(i) - 1.5f, 1.5f, 8.f), glm::vec3(2.f, 1.4f, 0.5f), 6.f});
    auto at = [](float x, float z) { return glm::translate(glm::mat4(1.f), glm::vec3(x, 1.f, z)); };
    MeshDraw crate;
    crate.model = at(0.f, 10.f);
    f->meshes.push_back(crate);
    MeshDraw house = crate;
    house.model = glm::scale(at(-4.f, 80.f), glm::vec3(6.f));
    f->meshes.push_back(house);
    MeshDraw glass = crate;
    glass.model = at(1.f, 10.f);
    glass.color.w = 0.4f;
    f->meshes.push_back(glass);
    MeshDraw shadow;
    shadow.shape = Shape::Cylinder;
    shadow.softDisc = true;
    shadow.model = glm::scale(at(0.f, 9.f), glm::vec3(1.f, 0.02f, 1.f));
    f->meshes.push_back(shadow);
    DynamicMeshDraw face;
    face.model = at(-1.f, 10.f);
    face.vertices = BuildShape(Shape::Sphere);
    f->dynamicMeshes.push_back(face);
    LineDraw tracer;
    tracer.points = {glm::vec3(0.3f, 1.3f, 1.f), glm::vec3(0.f, 1.f, 10.f)};
    f->lines.push_back(tracer);
    for (int additive = 0; additive < 2; ++additive) {
        ParticleDraw p;
        p.additive = additive == 1;
        p.shape = additive;
        p.particles.push_back(
            {glm::vec3(0.5f, 1.5f, 9.f), 0.5f, 0.f, glm::vec4(1.f, 0.6f, 0.2f, 0.8f)});
        f->particles.push_back(p);
    }
    WorldTextDraw sign;
    const bool withSign = signs;
    sign.model = at(2.f, 12.f);
    sign.text.runs.push_back({"SALOON", glm::vec4(1.f), true});
    sign.text.pixelSize = 64.f;
    sign.text.family = 1;
    sign.worldPerPixel = 0.01f;
    if (withSign) f->texts.push_back(sign);
    UiText ammo;
    ammo.rect = {300, 100, 200, 60};
    ammo.runs.push_back({"10/10", glm::vec4(1.f), false});
    f->ui.Add(ammo);
    for (UiShape s : {UiShape::Rectangle, UiShape::Diamond, UiShape::Heart, UiShape::Star}) {
        UiImage icon;
        icon.rect = {20.f + 60.f * static_cast<float>(s), 880, 50, 50};
        icon.shape = s;
        f->ui.Add(icon);
    }
    return f;
}

TEST(ShaderWarmup, NoShaderIsBuiltWhilePlayingAfterTheFirstFrameOfAFog) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps a few blocks for the program's life; they are its own, not ours.
    __lsan::ScopedDisabler driverBlocks;
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlWindow window;
    std::string error;
    WindowOptions options;
    options.width = 180;
    options.height = 320;
    if (!window.Open(options, &error)) GTEST_SKIP() << "no GL context here: " << error;
    std::vector<std::unique_ptr<FrameData>> frames;  // each must outlive the next frame
    auto draw = [&](int lights, bool fog, int mode, bool signs) {
        frames.push_back(LevelFrame(lights, fog, mode, signs));
        window.RenderFrameData(*frames.back());
        return window.ShaderVariantsBuilt();
    };
    // The level's first frame has no light; the muzzle flashes and explosions come later.
    // Switching the fog off (the low quality setting) readies the shaders without fog. World
    // text is readied with the first frame that has some (a level with signs has them from
    // its first frame).
    int built = 0;
    for (const auto& [fog, mode] : {std::pair{true, 0}, {false, 0}}) {
        SCOPED_TRACE(testing::Message() << "fog " << fog << " mode " << mode);
        for (bool signs : {false, true}) {
            const int first = draw(0, fog, mode, signs);
            EXPECT_GT(first, built) << "signs " << signs;
            built = first;
            for (int lights = 1; lights <= 6; ++lights)
                EXPECT_EQ(draw(lights, fog, mode, signs), built)
                    << lights << " point lights, signs " << signs;
        }
    }
    EXPECT_GT(window.ShaderWarmupMilliseconds(), 0.0);
    // A screenshot draws into a target of its own (multisampled), made ready the same way.
    const std::string shot = testing::TempDir() + "warmup_shot.png";
    ASSERT_TRUE(window.SaveScreenshot(shot, &error)) << error;
    EXPECT_EQ(window.ShaderVariantsBuilt(), built);
    std::remove(shot.c_str());
}

}  // namespace
