// What the window draws of a world: the render components and the UI model's draw list.
#include <gtest/gtest.h>

#include "app/gl/Fonts.h"
#include "app/gl/FrameData.h"
#include "app/gl/WorldGather.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

class WorldGather : public ::testing::Test {
protected:
    // The screen size is shared by all tests, and the UI test changes it to 540 x 960, so each
    // test starts by putting back the size that Gather passes.
    void SetUp() override { Screen::SetSize(1080, 1920); }
    app::FrameData Gather() {
        app::FrameData f;
        // The size given here stays 1080 x 1920 even when a test has set another one on Screen.
        app::GatherFrame(tw.world, 1080, 1920, fonts, &f);
        return f;
    }
    MeshRenderer* Mesh(const char* name, PrimitiveType type, Color c, Object* parent = nullptr) {
        auto* m = tw.Make<MeshRenderer>(name, parent);
        m->mesh = type;
        m->material.color = c;
        return m;
    }
    test::TestWorld tw;
    app::Fonts fonts;  // not loaded: gathering never needs the faces
};

// Five meshes are made and three are expected. The indices below rely on the draws keeping the
// order of creation: ball, flash, shadow.
TEST_F(WorldGather, DrawsVisibleMeshesAtTheirWorldPlacement) {
    Object* parent = tw.Create("Parent");
    parent->transform().SetPosition({0, 0, 10});
    MeshRenderer* m = Mesh("Ball", PrimitiveType::Sphere, {1, 0, 0, 1}, parent);
    // The parent stands at z 10, so the local (1, 2, 0) must come out as (1, 2, 10) in the last
    // column of the model matrix. The scale of 2 shows as the length of its first column.
    m->transform().SetLocalPosition({1, 2, 0});
    m->transform().SetLocalScale({2, 2, 2});
    // An inactive object and a disabled component are two separate reasons to be left out, so each
    // gets a mesh of its own.
    Mesh("Hidden", PrimitiveType::Box, Color::White())->GetObject()->SetActive(false);
    Mesh("Disabled", PrimitiveType::Box, Color::White())->SetEnabled(false);
    auto* flash = Mesh("Flash", PrimitiveType::Quad, {1, 1, 0, 0.5f});
    flash->material.unlit = true;
    auto* blob = Mesh("Shadow", PrimitiveType::Cylinder, {0, 0, 0, 0.3f});
    blob->material.name = "BlobShadow";

    const app::FrameData f = Gather();
    // An assertion that ends the test, because the lines below index three elements and would read
    // past the end of a shorter list.
    ASSERT_EQ(f.meshes.size(), 3u);
    const app::MeshDraw& ball = f.meshes[0];
    EXPECT_EQ(ball.shape, app::Shape::Sphere);
    EXPECT_EQ(ball.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(glm::vec3(ball.model[3]), glm::vec3(1, 2, 10));
    EXPECT_FLOAT_EQ(glm::length(glm::vec3(ball.model[0])), 2.f);
    EXPECT_EQ(ball.emission, 0.f);
    // Being unlit reaches the renderer as full emission, while the ball, which leaves the flag
    // alone, has 0.
    EXPECT_EQ(f.meshes[1].emission, 1.f);
    EXPECT_TRUE(f.meshes[2].softDisc);
    EXPECT_FALSE(f.meshes[1].softDisc);
    EXPECT_TRUE(f.passes.empty());  // no camera: nothing 3D is drawn
}

// The overlay is made first but has the greater depth, so finding the main camera in pass 0 shows
// that depth decides the order and not creation. The disabled boss camera gives no pass, which
// leaves two of three.
TEST_F(WorldGather, CamerasDrawByDepthWithTheirClearAndMask) {
    auto* overlay = tw.Make<Camera>("Overlay");
    overlay->depth = 5;
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->cullingMask = 1 << 8;
    auto* main = tw.Make<Camera>("Main");
    main->GetObject()->SetTag("MainCamera");
    main->fieldOfView = 45;
    main->transform().SetPosition({0, 1.6f, -5});
    main->transform().SetEulerAngles({10, 0, 0});
    auto* boss = tw.Make<Camera>("BossCamera");
    boss->SetEnabled(false);

    const app::FrameData f = Gather();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(f.passes[0].camera.fieldOfView, 45.f);
    EXPECT_EQ(f.passes[0].camera.position, glm::vec3(0, 1.6f, -5));
    EXPECT_EQ(f.passes[0].clear, app::CameraPass::Sky);
    // The main camera sets neither a mask nor clear flags, so this and the sky clear are the
    // defaults: all 32 layer bits are on. The overlay keeps bit 8 alone.
    EXPECT_EQ(f.passes[0].cullingMask, 0xFFFFFFFFu);
    EXPECT_EQ(f.passes[1].clear, app::CameraPass::DepthOnly);
    EXPECT_EQ(f.passes[1].cullingMask, 1u << 8);
}

TEST_F(WorldGather, BlendShapesLinesLightsAndSettings) {
    auto* skin = tw.Make<SkinnedMeshRenderer>("Crack");
    skin->mesh = PrimitiveType::Box;
    BlendShape shut;
    shut.name = "Shut";
    shut.center = {0, 0, 0};
    shut.size = {2, 2, 2};
    // At full weight the shape scales x by 0 about its center, so a vertex at x goes to 0 + (x -
    // 0) * 0 = 0 while y and z stay.
    shut.scale = {0, 1, 1};
    skin->blendShapes.push_back(shut);
    auto* line = tw.Make<LineRenderer>("Arc");
    line->SetPositions(std::vector<vec3>{{0, 0, 0}, {0, 1, 1}, {0, 0, 2}});
    line->loop = true;
    line->widthMultiplier = 2;
    auto* sun = tw.Make<Light>("Sun");
    sun->intensity = 0.8f;
    // A pitch of 90 degrees turns the forward axis (0, 0, 1) to (0, -1, 0), hence the light
    // direction with y at -1.
    sun->transform().SetEulerAngles({90, 0, 0});  // straight down
    auto* lamp = tw.Make<Light>("Lamp");
    // Only the lamp is set to Point. The sun keeps the default type and fills the environment's
    // single main light, so one point light is expected from two lights.
    lamp->type = LightType::Point;
    lamp->range = 4;
    lamp->transform().SetPosition({3, 1, 0});
    auto* rs = tw.Make<RenderSettings>("Settings");
    rs->fog = true;
    rs->fogMode = FogMode::Linear;
    rs->fogStartDistance = 10;
    rs->fogEndDistance = 50;

    app::FrameData f = Gather();
    // At weight 0 the blend shape mesh is a plain mesh; at 100 its x collapses.
    EXPECT_EQ(f.meshes.size(), 1u);
    EXPECT_TRUE(f.dynamicMeshes.empty());
    // The weight is read anew by each gathering, so the same component moves from the plain list
    // to the dynamic one. The line, light and fog checks further down look at this second frame.
    skin->SetBlendShapeWeight("Shut", 100);
    f = Gather();
    EXPECT_TRUE(f.meshes.empty());
    ASSERT_EQ(f.dynamicMeshes.size(), 1u);
    for (const auto& v : f.dynamicMeshes[0].vertices) EXPECT_NEAR(v.position.x, 0.f, 1e-5f);

    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].points.size(), 4u);  // the loop closes on the first point
    EXPECT_EQ(f.lines[0].points.back(), glm::vec3(0));
    // The multiplier of 2 gives 0.2, so a line whose width is not set counts as 0.1 wide.
    EXPECT_FLOAT_EQ(f.lines[0].startWidth, 0.2f);

    EXPECT_NEAR(f.environment.lightDirection.y, -1.f, 1e-5f);
    EXPECT_FLOAT_EQ(f.environment.lightIntensity, 0.8f);
    ASSERT_EQ(f.environment.pointLights.size(), 1u);
    EXPECT_EQ(f.environment.pointLights[0].position, glm::vec3(3, 1, 0));
    EXPECT_TRUE(f.environment.fog);
    EXPECT_EQ(f.environment.fogMode, 0);
    EXPECT_EQ(f.environment.fogEnd, 50.f);
}

TEST_F(WorldGather, UiIsDrawnWhereTheModelLaysItOut) {
    Object* canvas = tw.Create("Canvas");
    RectTransform::Require(canvas);
    canvas->AddComponent<Canvas>();
    Object* bar = tw.Create("Bar", canvas);
    auto* rt = RectTransform::Require(bar);
    rt->SetSizeDelta({400, 40});
    rt->SetAnchoredPosition({100, -200});
    auto* img = bar->AddComponent<Image>();
    img->sprite = "RoundedBar";
    img->imageType = ImageType::Filled;
    img->fillAmount = 0.25f;
    img->color = {0, 1, 0, 1};
    Object* label = tw.Create("Label", canvas);
    RectTransform::Require(label)->SetSizeDelta({300, 60});
    auto* text = label->AddComponent<Text>();
    // The markup is cut into two runs, "Win " in the label's own color and "big" in red, and the
    // tags themselves are not part of the text.
    text->text = "Win <color=#ff0000>big</color>";
    text->alignment = TextAnchor::LowerRight;
    text->fontSize = 40;
    Screen::SetSize(540, 960);  // half the reference size: everything at half scale
    // The step comes after the resize, so the world has run a frame at the new size before
    // anything is gathered.
    tw.Step();

    const app::FrameData f = Gather();
    // One image and one text. The canvas object adds no item of its own.
    ASSERT_EQ(f.ui.items.size(), 2u);
    ASSERT_EQ(f.ui.images.size(), 1u);
    const app::UiImage& i = f.ui.images[0];
    EXPECT_TRUE(i.filled);
    EXPECT_FLOAT_EQ(i.fillAmount, 0.25f);
    EXPECT_GT(i.cornerRadius, 0.f);
    // The image's own rectangle carried to the screen matches the model's screen rectangle.
    const UiRect screen = rt->ScreenRect();
    // The third component is 1 so that the matrix applies its translation as well as its scale.
    const glm::vec3 lo = i.toScreen * glm::vec3(i.rect.x, i.rect.y, 1);
    const glm::vec3 hi = i.toScreen * glm::vec3(i.rect.x + i.rect.w, i.rect.y + i.rect.h, 1);
    EXPECT_NEAR(lo.x, screen.min.x, 1e-3f);
    EXPECT_NEAR(lo.y, screen.min.y, 1e-3f);
    EXPECT_NEAR(hi.x, screen.max.x, 1e-3f);
    EXPECT_NEAR(hi.y, screen.max.y, 1e-3f);
    // The bar is 400 wide in layout units, and half scale makes that 200 pixels.
    EXPECT_NEAR(hi.x - lo.x, 200.f, 1e-3f);

    ASSERT_EQ(f.ui.texts.size(), 1u);
    const app::UiText& t = f.ui.texts[0];
    // For the lower right anchor the horizontal value is 2 and the vertical one 0, so vertical
    // values count up from the bottom.
    EXPECT_EQ(t.alignX, 2);
    EXPECT_EQ(t.alignY, 0);
    // The font size stays in layout units: it is still 40 although the screen is at half scale.
    EXPECT_FLOAT_EQ(t.pixelSize, 40.f);
    ASSERT_EQ(t.runs.size(), 2u);
    EXPECT_EQ(t.runs[0].text, "Win ");
    EXPECT_EQ(t.runs[1].color, glm::vec4(1, 0, 0, 1));
}

}  // namespace
