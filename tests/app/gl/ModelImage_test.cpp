// Pictures of looks in the UI: the look flattened from its template, gathered in the UI's draw
// order, and fitted into its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/gl/Fonts.h"
#include "app/gl/FrameData.h"
#include "app/gl/ModelImageRenderer.h"
#include "app/gl/WorldGather.h"
#include "economy/GunShopData.h"
#include "platform/input/Screen.h"
#include "platform/render/LookModel.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModelImage.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

TEST(LookModel, EveryGunOfTheShopHasALookWithMeshes) {
    test::TestWorld tw;
    auto shop = GunShopData::Load();
    ASSERT_FALSE(shop->guns.empty());
    for (const GunShopModel& gun : shop->guns) {
        std::string why;
        auto look = LookModel::Load(gun.sprite, &why);
        ASSERT_NE(look, nullptr) << gun.sprite << ": " << why;
        EXPECT_GT(look->parts.size(), 3u) << gun.sprite;
        const vec3 size = look->boundsMax - look->boundsMin;
        EXPECT_GT(std::min({size.x, size.y, size.z}), 0.01f) << gun.sprite;
    }
}

TEST(LookModel, PartsFollowTheTransformsAndSkipInactiveObjects) {
    const char* text = R"({"name": "Thing", "position": [5, 5, 5], "children": [
        {"name": "A", "position": [0, 0, 2], "scale": [2, 1, 1],
         "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "#ff0000"}],
         "children": [{"name": "B", "position": [1, 0, 0],
                       "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]}]},
        {"name": "Off", "active": false,
         "components": [{"type": "MeshRenderer", "mesh": "Box"}]}]})";
    std::string error;
    auto t = TemplateAsset::Parse(text, "Thing.json", "Thing", &error);
    ASSERT_NE(t, nullptr) << error;
    auto look = LookModel::Build(t->root, t->file, &error);
    ASSERT_NE(look, nullptr) << error;
    ASSERT_EQ(look->parts.size(), 2u);
    EXPECT_EQ(look->parts[0].material.color, Color(1, 0, 0, 1));
    // The root stands at the origin; B sits 1 along A's stretched x: 2 units.
    EXPECT_EQ(vec3(look->parts[1].model[3]), vec3(2, 0, 2));
    EXPECT_EQ(look->boundsMin, vec3(-1, -0.5f, 1.5f));
    EXPECT_EQ(look->boundsMax, vec3(3, 0.5f, 2.5f));  // B is stretched with A

    auto bad = TemplateAsset::Parse(R"({"name": "X", "children": [{"name": "Y"}]})", "X.json", "X",
                                    &error);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(LookModel::Build(bad->root, bad->file, &error), nullptr);
    EXPECT_NE(error.find("at least one mesh"), std::string::npos) << error;

    // A component whose type is not text is no mesh renderer; it never throws.
    auto odd = TemplateAsset::Parse(
        R"({"name": "Z", "components": [{"type": ["MeshRenderer"]},
            {"type": "MeshRenderer", "mesh": "Box"}]})",
        "Z.json", "Z", &error);
    ASSERT_NE(odd, nullptr) << error;
    auto look2 = LookModel::Build(odd->root, odd->file, &error);
    ASSERT_NE(look2, nullptr) << error;
    EXPECT_EQ(look2->parts.size(), 1u);
}

TEST(ModelImageFit, TheTurnedModelFillsTheRectangleInsideItsPadding) {
    test::TestWorld tw;
    app::UiModel m;
    std::string why;
    m.look = LookModel::Load("look/guns/Revolver", &why);
    ASSERT_NE(m.look, nullptr) << why;
    m.padding = 0.1f;
    for (float yaw : {90.f, 0.f, 45.f}) {
        m.yaw = m.fitYaw = yaw;
        std::vector<app::ModelFit> parts;
        ASSERT_TRUE(app::FitModel(m, 400, 200, &parts));
        ASSERT_EQ(parts.size(), m.look->parts.size());
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const app::ModelFit& p : parts)
            for (int c = 0; c < 8; ++c) {
                // Corners of the unit box stand in for every shape here.
                const glm::vec4 q =
                    p.toNdc * glm::vec4((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f,
                                        (c & 4) ? 0.5f : -0.5f, 1.f);
                lo = glm::min(lo, glm::vec3(q));
                hi = glm::max(hi, glm::vec3(q));
            }
        // Inside the padding (0.8 of the half-size) on both axes, touching it on one, centred.
        EXPECT_LE(std::max(hi.x, -lo.x), 0.8f + 1e-3f) << yaw;
        EXPECT_LE(std::max(hi.y, -lo.y), 0.8f + 1e-3f) << yaw;
        EXPECT_NEAR(std::max(hi.x - lo.x, hi.y - lo.y), 1.6f, 0.35f) << yaw;
        EXPECT_GE(lo.z, -1.f);
        EXPECT_LE(hi.z, 1.f);
    }
    // Side on, the muzzle (+z of the look) points to the right of the picture.
    m.yaw = 90.f;
    m.pitch = 0.f;
    std::vector<app::ModelFit> parts;
    ASSERT_TRUE(app::FitModel(m, 400, 200, &parts));
    const glm::mat4 toNdcOfLook = parts[0].toNdc * glm::inverse(m.look->parts[0].model);
    EXPECT_GT((toNdcOfLook * glm::vec4(0, 0, 1, 1)).x, (toNdcOfLook * glm::vec4(0, 0, 0, 1)).x);
    // A turning picture keeps the size of its side view.
    std::vector<app::ModelFit> turned;
    m.yaw = 30.f;
    ASSERT_TRUE(app::FitModel(m, 400, 200, &turned));
    const glm::mat4 back = glm::inverse(m.look->parts[0].model);
    const glm::vec4 up(0, 1, 0, 0);  // the look's up stays up as it turns (no pitch)
    EXPECT_NEAR((turned[0].toNdc * back * up).y, (parts[0].toNdc * back * up).y, 1e-4f);
    m.look = nullptr;
    EXPECT_FALSE(app::FitModel(m, 400, 200, &parts));
}

TEST(ModelImageGather, AModelImageDrawsItsLookInTheUiOrderAndAnUnknownLookDrawsNothing) {
    test::TestWorld tw;
    Screen::SetSize(1080, 1920);
    Object* canvas = tw.Create("Canvas");
    RectTransform::Require(canvas);
    canvas->AddComponent<Canvas>();
    auto add = [&](const char* name, bool model, const char* sprite) {
        Object* o = tw.Create(name, canvas);
        RectTransform::Require(o)->SetSizeDelta({300, 150});
        Image* i = model ? o->AddComponent<ModelImage>() : o->AddComponent<Image>();
        i->sprite = sprite;
        return i;
    };
    add("Back", false, "panel");
    auto* gun = static_cast<ModelImage*>(add("Gun", true, "look/guns/Shotgun"));
    gun->yaw = 30.f;
    gun->color = {1, 1, 1, 0.5f};
    add("Nothing", true, "look/guns/NoSuchGun");
    add("Front", false, "badge");
    tw.Step();
    app::Fonts fonts;
    app::FrameData f;
    app::GatherFrame(tw.world, 1080, 1920, fonts, &f);
    ASSERT_EQ(f.ui.items.size(), 4u);
    EXPECT_EQ(f.ui.items[0].kind, app::UiItem::Image);
    EXPECT_EQ(f.ui.items[1].kind, app::UiItem::Model);
    EXPECT_EQ(f.ui.items[2].kind, app::UiItem::Model);
    EXPECT_EQ(f.ui.items[3].kind, app::UiItem::Image);
    ASSERT_EQ(f.ui.models.size(), 2u);
    EXPECT_NE(f.ui.models[0].look, nullptr);
    EXPECT_FLOAT_EQ(f.ui.models[0].yaw, 30.f);
    EXPECT_FLOAT_EQ(f.ui.models[0].color.w, 0.5f);
    EXPECT_EQ(f.ui.models[1].look, nullptr);  // nothing to draw
    EXPECT_TRUE(tw.Logged("NoSuchGun"));
    // A model image is an image: the shop's code finds it as one.
    EXPECT_EQ(tw.world.Find("Canvas/Gun")->GetComponent<Image>(), gun);
}

TEST(ModelImageSpin, ASpinningPictureTurnsOnRealTime) {
    test::TestWorld tw;
    auto* m = tw.Make<ModelImage>("Gun");
    m->spin = 90.f;
    const float before = m->yaw;
    Time::SetTimeScale(0.f);
    tw.Advance(1.f);
    Time::SetTimeScale(1.f);
    EXPECT_NEAR(std::fmod(m->yaw - before + 360.f, 360.f), 90.f, 3.f);
}

}  // namespace
