/*
 * Checks the data behind the render components without drawing anything: line points, blend
 * shapes, primitive meshes, fog and sky, and what a RenderList gathers from a world. The scene
 * tests go through the SceneData fixture, which writes JSON to a scratch file and loads it into
 * its own world, then look at the resulting components or at the error text. MakeCrackSegment
 * supplies the same five-shape renderer to the blend shape tests and to the content check at the
 * end, which spoils one name on purpose.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ContentCheck.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

// ------------------------------------------------------------------ lines

TEST(LineRenderer, CountKeepsHiddenPointsAndIgnoresBadIndices) {
    test::TestWorld tw;
    LineRenderer* line = tw.Make<LineRenderer>("Arc");
    EXPECT_EQ(line->PositionCount(), 0);
    line->SetPositionCount(3);
    for (int i = 0; i < 3; ++i) line->SetPosition(i, vec3(static_cast<float>(i), 1, 0));
    EXPECT_EQ(line->GetPosition(2), vec3(2, 1, 0));

    // Shrinking hides the tail; growing back shows the old points again.
    line->SetPositionCount(1);
    EXPECT_EQ(line->PositionCount(), 1);
    line->SetPosition(2, vec3(9));  // beyond the count: ignored
    // A hidden point reads as zero although its value is still stored.
    EXPECT_EQ(line->GetPosition(2), vec3(0));
    line->SetPositionCount(4);
    // The old value is back, which also proves that the write of 9 while the point was hidden did
    // not reach the storage. Index 3 was never written and so reads as zero.
    EXPECT_EQ(line->GetPosition(2), vec3(2, 1, 0));
    EXPECT_EQ(line->GetPosition(3), vec3(0));
    line->SetPosition(-1, vec3(5));
    EXPECT_EQ(line->GetPosition(-1), vec3(0));
    // A negative count is taken as 0.
    line->SetPositionCount(-3);
    EXPECT_EQ(line->PositionCount(), 0);

    const vec3 pts[] = {{0, 0, 0}, {0, 0, 2}};
    line->SetPositions(pts);
    EXPECT_EQ(line->PositionCount(), 2);
    line->useWorldSpace = false;
    // Turning 90 degrees about y carries +z onto +x, so the local point (0, 0, 2) becomes (2, 0,
    // 0), and the object's position moves it to (3, 0, 0).
    line->transform().SetPosition({1, 0, 0});
    line->transform().SetEulerAngles({0, 90, 0});
    const vec3 w = line->GetWorldPosition(1);
    EXPECT_NEAR(w.x, 3.f, 1e-5f);
    EXPECT_NEAR(w.z, 0.f, 1e-5f);

    line->startWidth = 0.2f;
    line->endWidth = 0.f;
    line->widthMultiplier = 2.f;
    // Halfway between 0.2 and 0 the width is 0.1, and the multiplier of 2 makes it 0.2.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.2f);
    line->startColor = Color::Red();
    line->endColor = Color::Clear();
    EXPECT_FLOAT_EQ(line->ColorAt(1.f).a, 0.f);
}

// ------------------------------------------------------------------ blend shapes

SkinnedMeshRenderer* MakeCrackSegment(test::TestWorld& tw) {
    // Builds five slabs side by side along z, centred at -2, -1, 0, 1 and 2. Sizes are full
    // extents, so slab i covers z from i - 2.5 to i - 1.5. At full weight a slab flattens x to 0
    // and leaves y and z alone, which shuts that stretch of the crack.
    auto* r = tw.Make<SkinnedMeshRenderer>("Crack");
    for (int i = 0; i < 5; ++i) {
        BlendShape s;
        s.name = "Shut" + std::to_string(i);
        s.center = {0, 0, -2.f + static_cast<float>(i)};
        s.size = {10, 10, 1};
        s.scale = {0, 1, 1};
        r->blendShapes.push_back(s);
    }
    return r;
}

TEST(SkinnedMeshRenderer, WeightsByIndexAndName) {
    test::TestWorld tw;
    SkinnedMeshRenderer* r = MakeCrackSegment(tw);
    EXPECT_EQ(r->BlendShapeCount(), 5);
    EXPECT_EQ(r->GetBlendShapeIndex("Shut3"), 3);
    EXPECT_EQ(r->GetBlendShapeIndex("Nope"), -1);
    r->SetBlendShapeWeight("Shut3", 40.f);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(3), 40.f);
    // Weights are kept within 0 to 100, so 250 is stored as 100 and -5 as 0.
    r->SetBlendShapeWeight(1, 250.f);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight("Shut1"), 100.f);
    r->SetBlendShapeWeight(1, -5.f);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 0.f);

    // Bad names and indices change nothing and say so.
    r->SetBlendShapeWeight("Nope", 50.f);
    r->SetBlendShapeWeight(7, 50.f);
    // Reading with a bad index gives 0, the same value as a shape that is fully off.
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(-1), 0.f);
    EXPECT_TRUE(tw.Logged("no blend shape 'Nope'"));
    EXPECT_TRUE(tw.Logged("no blend shape 7"));
}

TEST(SkinnedMeshRenderer, DeformPointFollowsTheShapes) {
    test::TestWorld tw;
    SkinnedMeshRenderer* r = MakeCrackSegment(tw);
    // The z values pick the slabs: -2.1 lies in slab 0 (-2.5 to -1.5) and 0.3 in slab 2 (-0.5 to
    // 0.5). A point should react to its own slab's weight and to no other.
    const vec3 inShape0(0.2f, 0.01f, -2.1f), inShape2(-0.2f, 0.f, 0.3f);
    // With every weight at 0 the point must come back exactly, so this compares without a
    // tolerance.
    EXPECT_EQ(r->DeformPoint(inShape0), inShape0);
    r->SetBlendShapeWeight(0, 100.f);  // stretch 0 shut: its width goes to 0
    EXPECT_NEAR(r->DeformPoint(inShape0).x, 0.f, 1e-6f);
    EXPECT_EQ(r->DeformPoint(inShape2), inShape2);
    // Half weight takes the x scale halfway from 1 to 0, so -0.2 becomes -0.1.
    r->SetBlendShapeWeight(2, 50.f);  // half shut
    EXPECT_NEAR(r->DeformPoint(inShape2).x, -0.1f, 1e-6f);

    // Offsets with a soft edge: full inside, half way across the falloff at half.
    BlendShape lift;
    lift.name = "Lift";
    // A size of 1 reaches 0.5 from the centre, and the falloff of 1 carries on from there to 1.5.
    // So x = 0 gets the full lift of 2, x = 1 is midway through the falloff and gets 1, and x = 2
    // is outside and gets nothing.
    lift.size = {1, 1, 1};
    lift.falloff = 1.f;
    lift.offset = {0, 2, 0};
    lift.weight = 100.f;
    r->blendShapes = {lift};
    EXPECT_NEAR(r->DeformPoint({0.f, 0, 0}).y, 2.f, 1e-6f);
    EXPECT_NEAR(r->DeformPoint({1.f, 0, 0}).y, 1.f, 1e-6f);
    EXPECT_NEAR(r->DeformPoint({2.f, 0, 0}).y, 0.f, 1e-6f);
}

// ------------------------------------------------------------------ meshes

TEST(PrimitiveMesh, SizesAndOutwardClockwiseFaces) {
    struct Case {
        PrimitiveType type;
        vec3 extent;  // half size of the bounds
    };
    // Capsule and cylinder are 1 wide and 2 tall, the plane is a flat 10 x 10 in x and z, and the
    // quad is a flat 1 x 1 in x and y.
    const Case cases[] = {
        {PrimitiveType::Box, {0.5f, 0.5f, 0.5f}},    {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, {0.5f, 1.f, 0.5f}}, {PrimitiveType::Cylinder, {0.5f, 1.f, 0.5f}},
        {PrimitiveType::Plane, {5.f, 0.f, 5.f}},     {PrimitiveType::Quad, {0.5f, 0.5f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const MeshData& m = PrimitiveMesh::Get(c.type);
        ASSERT_EQ(m.positions.size(), m.normals.size());
        ASSERT_EQ(m.positions.size(), m.uvs.size());
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // The bounds start inside out, so the first vertex replaces both corners.
        vec3 lo(1e9f), hi(-1e9f);
        for (const vec3& p : m.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(hi[k], c.extent[k], 1e-4f);
            EXPECT_NEAR(lo[k], -c.extent[k], 1e-4f);
        }
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const uint32_t a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
            // The indices are checked before they are used to read positions; ASSERT leaves the
            // test if one is out of range.
            ASSERT_LT(std::max({a, b, d}), m.positions.size());
            // The winding is right when the cross product points the same way as the vertex
            // normals. A quad triangle going lower left, upper left, upper right has edges (0, 1,
            // 0) and (1, 1, 0), whose cross product is (0, 0, -1), towards a camera looking along
            // +z. Summing the three normals makes this work on curved shapes too, and a triangle
            // without area gives 0 and fails.
            const vec3 face =
                glm::cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
            ASSERT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[d]), 0.f)
                << "triangle " << i / 3;
        }
    }
    // The quad faces a camera that looks along +z.
    EXPECT_EQ(PrimitiveMesh::Get(PrimitiveType::Quad).normals[0], vec3(0, 0, -1));
}

TEST(RenderList, CollectsWhatIsShown) {
    test::TestWorld tw;
    Object* level = tw.Create("Level");
    tw.Make<MeshRenderer>("Wall", level);
    MeshRenderer* hidden = tw.Make<MeshRenderer>("Hidden", level);
    // Two ways of being hidden are covered: a disabled component here, and below a renderer that
    // is itself enabled but sits under an inactive object.
    hidden->SetEnabled(false);
    Object* off = tw.Create("Off", level);
    tw.Make<MeshRenderer>("UnderOff", off);
    off->SetActive(false);
    LineRenderer* line = tw.Make<LineRenderer>("Arc");
    // This line keeps its count of 0 and must be left out, since it has no points to show.
    tw.Make<LineRenderer>("Empty");
    line->SetPositionCount(2);
    ParticleSystem* dust = tw.Make<ParticleSystem>("Dust");
    dust->playOnAwake = false;
    // Both effects are stopped, so what separates them is live particles: Dust holds 3 from Emit
    // and is listed, while Idle holds none and is not.
    dust->Stop();
    tw.Make<ParticleSystem>("Idle")->Stop();
    dust->Emit(3);
    Camera* back = tw.Make<Camera>("Back");
    // Cameras are listed by rising depth, so the one at -1 comes first although it was made
    // second.
    back->depth = 1.f;
    Camera* front = tw.Make<Camera>("Front");
    front->depth = -1.f;
    tw.Make<Light>("Sun");
    RenderList list;
    list.Collect(tw.world);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0]->GetObject()->Name(), "Wall");
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines[0], line);
    ASSERT_EQ(list.particles.size(), 1u);
    EXPECT_EQ(list.particles[0], dust);
    ASSERT_EQ(list.cameras.size(), 2u);
    EXPECT_EQ(list.cameras[0], front);
    EXPECT_EQ(list.lights.size(), 1u);
    EXPECT_EQ(list.settings, nullptr);
}

// ------------------------------------------------------------------ environment

TEST(RenderSettings, FogVisibilityByMode) {
    test::TestWorld tw;
    // Without a settings component Active gives null, so callers have to allow for that.
    EXPECT_EQ(RenderSettings::Active(), nullptr);
    RenderSettings* rs = tw.Make<RenderSettings>("Env");
    EXPECT_EQ(RenderSettings::Active(), rs);
    EXPECT_FLOAT_EQ(rs->FogVisibility(1000.f), 1.f);  // fog off
    rs->fog = true;
    rs->fogMode = FogMode::Linear;
    rs->fogStartDistance = 10.f;
    rs->fogEndDistance = 30.f;
    EXPECT_FLOAT_EQ(rs->FogVisibility(5.f), 1.f);
    // Linear fog fades between start and end: (30 - 20) / (30 - 10) = 0.5. Nearer than the start
    // it stays at 1, beyond the end at 0.
    EXPECT_FLOAT_EQ(rs->FogVisibility(20.f), 0.5f);
    EXPECT_FLOAT_EQ(rs->FogVisibility(40.f), 0.f);
    rs->fogMode = FogMode::Exponential;
    rs->fogDensity = 0.1f;
    // Density times distance is 0.1 x 10 = 1, hence exp(-1). The squared mode at distance 20 gives
    // (0.1 x 20) squared = 4, hence exp(-4).
    EXPECT_NEAR(rs->FogVisibility(10.f), std::exp(-1.f), 1e-6f);
    rs->fogMode = FogMode::ExponentialSquared;
    EXPECT_NEAR(rs->FogVisibility(20.f), std::exp(-4.f), 1e-6f);
    EXPECT_EQ(rs->SkyColor({0, 1, 0}), rs->skyTopColor);
    EXPECT_EQ(rs->SkyColor({1, -1, 0}), rs->skyBottomColor);
}

// ------------------------------------------------------------------ scene data

class SceneData : public ::testing::Test {
protected:
    bool Load(const std::string& json, std::string* error) {
        const std::string dir = test::ScratchDir("render_scene");
        const std::string path = dir + "/Scene.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before LoadSceneFile opens the same path.
        std::ofstream(path) << json;
        return tw.world.LoadSceneFile(path, error);
    }
    test::TestWorld tw;
};

TEST_F(SceneData, EveryRenderComponentReadsItsFields) {
    // The scene uses the different spellings a field accepts: a material as an object or as a bare
    // colour string, a colour as a list or as hex text, and a particle range as a pair or as one
    // number.
    const std::string scene = R"({
      "name": "Look",
      "objects": [
        {"name": "Main", "tag": "MainCamera", "components": [
          {"type": "Camera", "fieldOfView": 50, "clearFlags": "SolidColor",
           "backgroundColor": "#102030"},
          {"type": "CameraBrain"}, {"type": "CameraImpulseListener", "gain": 0.5},
          {"type": "AudioListener"}]},
        {"name": "Scope", "components": [{"type": "VirtualCamera", "priority": 3,
          "fieldOfView": 19, "follow": "Main", "followOffset": [0, 1, 0]}]},
        {"name": "Shaker", "components": [{"type": "CameraImpulseSource", "impulseDuration": 0.5}]},
        {"name": "Barrel", "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
          "material": {"name": "Red", "color": [1, 0, 0, 0.5]}}]},
        {"name": "Crack", "components": [{"type": "SkinnedMeshRenderer", "mesh": "Box",
          "material": "#000000", "blendShapes": [{"name": "Shut0", "center": [0, 0, -2],
          "size": [1, 1, 1], "scale": [0, 1, 1], "weight": 100}]}]},
        {"name": "Arc", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 1, 2]],
          "startWidth": 0.05, "useWorldSpace": false}]},
        {"name": "Dust", "components": [{"type": "ParticleSystem", "playOnAwake": false,
          "startLifetime": [0.5, 1.5], "startSpeed": 2, "shape": "Hemisphere",
          "simulationSpace": "World", "stopAction": "Destroy",
          "bursts": [{"time": 0.1, "count": 12}]}]},
        {"name": "Sun", "components": [{"type": "Light", "lightType": "Directional"}]},
        {"name": "Lamp", "components": [{"type": "Light", "lightType": "Point", "intensity": 2, "range": 4}]},
        {"name": "Env", "components": [{"type": "RenderSettings", "fog": true,
          "fogMode": "Linear", "fogEndDistance": 80}]},
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "ui_click",
          "output": "Music", "loop": true, "playOnAwake": false}]}
      ]})";
    std::string error;
    // A failed load ends the test here and prints the loader's message, so the lookups below do
    // not run on a half-known world.
    ASSERT_TRUE(Load(scene, &error)) << error;
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.f);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    // The middle hex pair of #102030 is green, 0x20 = 32, so the channel is 32 / 255, about 0.125.
    EXPECT_NEAR(cam->backgroundColor.g, 0x20 / 255.f, 1e-6f);

    auto* mesh = tw.world.Find("Barrel")->GetComponent<MeshRenderer>();
    EXPECT_EQ(mesh->mesh, PrimitiveType::Cylinder);
    EXPECT_EQ(mesh->material.name, "Red");
    EXPECT_FLOAT_EQ(mesh->GetColor().a, 0.5f);

    auto* crack = tw.world.Find("Crack")->GetComponent<SkinnedMeshRenderer>();
    EXPECT_FLOAT_EQ(crack->GetBlendShapeWeight("Shut0"), 100.f);
    EXPECT_EQ(crack->GetColor(), Color::Black());

    auto* arc = tw.world.Find("Arc")->GetComponent<LineRenderer>();
    EXPECT_EQ(arc->PositionCount(), 2);
    EXPECT_FALSE(arc->useWorldSpace);

    auto* dust = tw.world.Find("Dust")->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(dust->startLifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(dust->startLifetime.max, 1.5f);
    // A single number in the scene sets the range's max too, so startSpeed 2 reads back as 2.
    EXPECT_FLOAT_EQ(dust->startSpeed.max, 2.f);
    EXPECT_EQ(dust->shape, ParticleShapeType::Hemisphere);
    ASSERT_EQ(dust->bursts.size(), 1u);
    EXPECT_EQ(dust->bursts[0].count, 12);
    EXPECT_FALSE(dust->IsPlaying());

    EXPECT_FLOAT_EQ(tw.world.Find("Lamp")->GetComponent<Light>()->range, 4.f);
    EXPECT_EQ(RenderSettings::Active()->fogMode, FogMode::Linear);

    auto* music = tw.world.Find("Music")->GetComponent<AudioSource>();
    ASSERT_NE(music->clip, nullptr);
    EXPECT_EQ(music->clip->Name(), "ui_click");
    EXPECT_EQ(music->output, AudioGroup::Music);
}

TEST_F(SceneData, BadValuesNameThePathAndWhatWasExpected) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // The expected text is either the path of the bad value or a phrase saying what is wrong. The
    // paths hold zeros because the loop puts the component first in the first object. Misspelt
    // names such as "colour" must fail the load instead of being skipped.
    const Case cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "Teapot"})", "/objects/0/components/0/mesh"},
        {R"({"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}})", "unknown field"},
        {R"({"type": "ParticleSystem", "startSize": [1, 2, 3]})", "a number or [min, max]"},
        {R"({"type": "ParticleSystem", "bursts": [{"when": 1}]})", "unknown field"},
        {R"({"type": "AudioSource", "clip": "no_such_sound"})",
         "unknown audio clip 'no_such_sound'"},
        {R"({"type": "AudioSource", "output": "Voice"})", "/objects/0/components/0/output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        std::string error;
        const std::string scene =
            std::string(R"({"name": "Bad", "objects": [{"name": "X", "components": [)") +
            c.component + "]}]}";
        EXPECT_FALSE(Load(scene, &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(RenderChecks, ReportDuplicateShapesEmptyEffectsAndSecondSettings) {
    test::TestWorld tw;
    SkinnedMeshRenderer* crack = MakeCrackSegment(tw);
    // Shape 4 now shares its name with shape 0. This, the effect with no lifetime and the second
    // settings object are the three problems expected below.
    crack->blendShapes[4].name = "Shut0";
    ParticleSystem* p = tw.Make<ParticleSystem>("Dud");
    p->startLifetime = 0.f;
    tw.Make<RenderSettings>("Env");
    tw.Make<RenderSettings>("Env2");
    // The check is found by name among the registered ones. It stays null if none matches, and the
    // assertion after the loop stops the test before the pointer is used.
    const ContentChecks::Named* check = nullptr;
    for (const auto& c : ContentChecks::All())
        if (c.name == "RenderData") check = &c;
    ASSERT_NE(check, nullptr);
    ContentReport report("Scene.json");
    check->scene(tw.world, 0, report);
    // The count is asserted first because the next lines index the list. They also rely on its
    // order: shapes, then effects, then settings.
    ASSERT_EQ(report.Problems().size(), 3u);
    EXPECT_NE(report.Problems()[0].message.find("two blend shapes are named 'Shut0'"),
              std::string::npos);
    EXPECT_EQ(report.Problems()[1].objectPath, "Dud");
    EXPECT_EQ(report.Problems()[2].objectPath, "Env2");
}

}  // namespace
