// The window's CPU-side geometry: primitive meshes, image fills, text decoding, the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/gl/Fonts.h"
#include "app/gl/Meshes.h"
#include "app/gl/SceneRenderer.h"
#include "app/gl/UiRenderer.h"
#include "platform/scene/Math.h"

namespace {

using app::Shape;

// Signed volume of a closed triangle list; with the engine's winding (front faces seen
// counter-clockwise, so cross products point inwards) it comes out negative.
float SignedVolume(const std::vector<app::MeshVertex>& v) {
    float vol = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        vol += glm::dot(v[i].position, glm::cross(v[i + 1].position, v[i + 2].position)) / 6.f;
    return vol;
}

TEST(PrimitiveMeshes, ClosedShapesHaveTheirSizeAndEveryFaceWoundTheSameWay) {
    struct Case {
        Shape shape;
        float volume;     // of the true shape
        float tolerance;  // facets cut a little off curved shapes
        glm::vec3 extent;
    };
    const float pi = platform::math::kPi;
    const Case cases[] = {
        {Shape::Box, 1.f, 1e-4f, {0.5f, 0.5f, 0.5f}},
        {Shape::Sphere, pi / 6.f, 0.15f, {0.5f, 0.5f, 0.5f}},
        {Shape::Cylinder, pi * 0.25f * 2.f, 0.06f, {0.5f, 1.f, 0.5f}},
        {Shape::Capsule, pi * 0.25f * 1.f + pi / 6.f, 0.1f, {0.5f, 1.f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const auto tris = app::BuildShape(c.shape);
        ASSERT_EQ(tris.size() % 3, 0u);
        const float vol = -SignedVolume(tris);
        EXPECT_NEAR(vol, c.volume, c.volume * c.tolerance);
        glm::vec3 hi(0);
        float farthest = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            // Every face of a convex shape turns its inward cross product to the centre.
            const glm::vec3 a = tris[i].position, b = tris[i + 1].position,
                            d = tris[i + 2].position;
            const glm::vec3 centre = (a + b + d) / 3.f;
            EXPECT_LT(glm::dot(glm::cross(b - a, d - a), centre), 1e-6f) << "face " << i / 3;
            for (const auto& p : {a, b, d}) {
                hi = glm::max(hi, glm::abs(p));
                farthest = std::max(farthest, glm::length(p));
            }
        }
        // Facets may stop a little short of the round outline, never beyond it.
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(hi[k], c.extent[k] + 1e-4f);
            EXPECT_GE(hi[k], c.extent[k] * 0.95f);
        }
        // The culling radius holds every vertex.
        EXPECT_GE(app::ShapeRadius(c.shape), farthest);
    }
}

TEST(PrimitiveMeshes, FlatShapesFaceTheirSideAndCornersAreShared) {
    for (auto [shape, normal, size] : {std::tuple{Shape::Plane, glm::vec3(0, 1, 0), 10.f},
                                       std::tuple{Shape::Quad, glm::vec3(0, 0, -1), 1.f}}) {
        const auto tris = app::BuildShape(shape);
        float area = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            const glm::vec3 c = glm::cross(tris[i + 1].position - tris[i].position,
                                           tris[i + 2].position - tris[i].position);
            // Seen from the front the winding is counter-clockwise: the cross product
            // points away from the viewer, against the normal.
            EXPECT_LT(glm::dot(c, normal), 0.f);
            area += glm::length(c) / 2.f;
        }
        EXPECT_NEAR(area, size * size, 1e-3f);
        const auto indexed = app::ShareCorners(tris);
        EXPECT_EQ(indexed.indices.size(), tris.size());
        EXPECT_LT(indexed.positions.size(), tris.size());
    }
    const auto box = app::ShareCorners(app::BuildShape(Shape::Box));
    EXPECT_EQ(box.positions.size(), 8u);
}

float Area(const std::vector<glm::vec2>& t) {
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
        a += std::fabs(u.x * v.y - u.y * v.x) / 2.f;
    }
    return a;
}

glm::vec2 Centroid(const std::vector<glm::vec2>& t) {
    glm::vec2 c(0);
    float total = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
        const float a = std::fabs(u.x * v.y - u.y * v.x) / 2.f;
        c += (t[i] + t[i + 1] + t[i + 2]) / 3.f * a;
        total += a;
    }
    return total > 0 ? c / total : c;
}

TEST(ImageFill, FilledPartCoversTheAmountFromTheOrigin) {
    using app::FillMethod;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        glm::vec2 centroidSide;  // which way from the centre the filled part lies (0: any)
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, {-1, 0}},
        {FillMethod::Horizontal, 1, true, 0.25f, {1, 0}},
        {FillMethod::Vertical, 0, true, 0.4f, {0, -1}},
        {FillMethod::Vertical, 1, true, 0.4f, {0, 1}},
        // From the top, a quarter clockwise is the top-right corner.
        {FillMethod::Radial360, 2, true, 0.25f, {1, 1}},
        {FillMethod::Radial360, 2, false, 0.25f, {-1, 1}},
        {FillMethod::Radial360, 0, true, 0.5f, {-1, 0}},
        {FillMethod::Radial360, 1, true, 0.62f, {0, 0}},
        {FillMethod::Radial180, 0, true, 0.5f, {-1, 0}},
        {FillMethod::Radial90, 0, true, 0.5f, {0, 0}},
        {FillMethod::Radial360, 3, true, 1.f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.method) << "/" << c.origin << "/" << c.amount);
        app::UiImage img;
        img.rect = {10, 20, 200, 100};
        img.filled = true;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        const auto tris = app::FillTriangles(img);
        const glm::vec2 centre(110, 70);
        // Straight cuts, and radial sweeps that end on a corner-to-corner symmetry, cover
        // exactly the amount of the area.
        const bool exact = c.method != FillMethod::Radial90 &&
                           !(c.method == FillMethod::Radial360 && c.amount == 0.62f);
        if (exact) {
            EXPECT_NEAR(Area(tris), 20000.f * c.amount, 1.f);
        }
        for (const auto& p : tris) {
            EXPECT_GE(p.x, 10.f - 1e-3f);
            EXPECT_LE(p.x, 210.f + 1e-3f);
            EXPECT_GE(p.y, 20.f - 1e-3f);
            EXPECT_LE(p.y, 120.f + 1e-3f);
        }
        const glm::vec2 side = Centroid(tris) - centre;
        if (c.centroidSide.x != 0) {
            EXPECT_GT(side.x * c.centroidSide.x, 1.f);
        }
        if (c.centroidSide.y != 0) {
            EXPECT_GT(side.y * c.centroidSide.y, 1.f);
        }
    }
    app::UiImage none;
    none.rect = {0, 0, 10, 10};
    none.filled = true;
    none.fillAmount = 0.f;
    EXPECT_TRUE(app::FillTriangles(none).empty());
    none.filled = false;  // a simple image ignores the amount
    EXPECT_NEAR(Area(app::FillTriangles(none)), 100.f, 1e-3f);
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    EXPECT_EQ(app::DecodeUtf8("Gold"), U"Gold");
    EXPECT_EQ(app::DecodeUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"\u00E9\u20AC\U0001F600");
    EXPECT_EQ(app::DecodeUtf8("a\xFF"
                              "b"),
              U"a\uFFFDb");
    EXPECT_EQ(app::DecodeUtf8("\xE2\x82"), U"\uFFFD\uFFFD");  // cut short
    EXPECT_EQ(app::DecodeUtf8("\xC3"
                              "A"),
              U"\uFFFDA");
}

TEST(CameraMatrices, EngineAxesLandWhereTheScreenShowsThem) {
    app::CameraView cam;
    cam.position = {1, 2, 3};
    cam.rotation = platform::math::Euler(0, 90, 0);  // looking along +x
    cam.fieldOfView = 60;
    cam.nearClip = 0.1f;
    cam.farClip = 100;
    const auto m = app::MakeViewMatrices(cam, 0.5f);
    auto ndc = [&](glm::vec3 world) {
        const glm::vec4 c = m.viewProjection * glm::vec4(world, 1);
        return glm::vec4(glm::vec3(c) / c.w, c.w);
    };
    const glm::vec4 ahead = ndc({11, 2, 3});
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_NEAR(ahead.y, 0, 1e-5f);
    EXPECT_GT(ahead.z, -1.f);
    EXPECT_LT(ahead.z, 1.f);
    EXPECT_GT(ahead.w, 0.f);
    // The camera's right is -z after turning to +x (a positive yaw turns +z towards +x).
    EXPECT_GT(ndc({11, 2, 2}).x, 0.f);
    EXPECT_GT(ndc({11, 3, 3}).y, 0.f);
    EXPECT_LT(ndc({-9, 2, 3}).w, 0.f);  // behind
    // The top edge of the view is half the field of view up.
    const float up = 10.f * std::tan(platform::math::kDeg2Rad * 30.f);
    EXPECT_NEAR(ndc({11, 2 + up, 3}).y, 1.f, 1e-4f);
}

}  // namespace

// Meshes a point light does not reach are drawn without it, which only leaves the picture as
// it was if the light truly adds nothing to any of their corners (its fade is zero there).
TEST(PointLightReach, AMeshNotReachedGetsNoLightAtAnyCorner) {
    const glm::mat4 sheared = glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0.9f, 1, 0, 0),
                                        glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
    const struct {
        app::Shape shape;
        glm::mat4 model;
    } meshes[] = {
        {app::Shape::Box, glm::mat4(1)},
        {app::Shape::Box, glm::scale(glm::mat4(1), glm::vec3(4, 0.2f, 0.5f))},
        {app::Shape::Box, sheared},
        {app::Shape::Capsule, glm::scale(glm::mat4(1), glm::vec3(1, -2, 1))},
        {app::Shape::Plane, glm::rotate(glm::mat4(1), 0.7f, glm::vec3(1, 1, 0))},
        {app::Shape::Sphere, glm::scale(glm::mat4(1), glm::vec3(0.1f))},
    };
    for (const auto& m : meshes) {
        const auto corners = app::BuildShape(m.shape);
        const glm::vec3 centre(m.model[3]);
        const float radius = app::BoundingRadius(m.shape, m.model);
        for (const glm::vec3 dir : {glm::vec3(1, 0, 0), glm::vec3(0.3f, 0.9f, -0.2f)}) {
            for (float range : {0.5f, 3.f, 30.f}) {
                // From far beyond the mesh's reach to right up against it.
                for (float gap = 4.f; gap > 0.05f; gap *= 0.8f) {
                    const glm::vec3 at = centre + glm::normalize(dir) * (radius + range + gap);
                    const glm::vec4 light(at, range);
                    if (app::PointLightReaches(light, centre, radius)) continue;
                    for (const auto& v : corners) {
                        const glm::vec3 p(m.model * glm::vec4(v.position, 1));
                        const float fade = std::clamp(1.f - glm::length(at - p) / range, 0.f, 1.f);
                        EXPECT_EQ(fade, 0.f) << "shape " << static_cast<int>(m.shape);
                    }
                }
                // A light whose reach overlaps the mesh is always counted in.
                EXPECT_TRUE(app::PointLightReaches(glm::vec4(centre + dir * range * 0.5f, range),
                                                   centre, radius));
            }
        }
    }
}
