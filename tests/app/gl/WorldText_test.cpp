// Text standing in the world: what the window gathers of a TextMesh and how its glyphs are
// carried onto the object's plane.
#include <gtest/gtest.h>

#include "app/gl/Fonts.h"
#include "app/gl/FrameData.h"
#include "app/gl/SceneRenderer.h"
#include "app/gl/WorldGather.h"
#include "platform/input/Screen.h"
#include "platform/ui/TextMesh.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

// There is no fixture here, so a test that depends on the screen size sets it before calling this.
app::FrameData Gather(test::TestWorld& tw) {
    app::Fonts fonts;  // not loaded: gathering never needs the faces
    app::FrameData f;
    app::GatherFrame(tw.world, 1080, 1920, fonts, &f);
    return f;
}

TEST(WorldText, GathersShownTextsWithTheirLookAndPlacement) {
    Screen::SetSize(1080, 1920);
    test::TestWorld tw;
    Object* front = tw.Create("Front");
    front->transform().SetPosition({0, 5, 10});
    auto* sign = tw.Make<TextMesh>("Sign", front);
    // Added to the parent's (0, 5, 10) this gives (1, 5, 9.9), the translation checked below.
    sign->transform().SetLocalPosition({1, 0, -0.1f});
    // Makes three runs: "BANK ", "&" and " TRUST". Only the middle one takes the tag's red, and
    // the last shows that the sign's own color returns after the closing tag.
    sign->text = "BANK <color=#ff0000>&</color> TRUST";
    sign->color = {0.2f, 0.1f, 0.05f, 1};
    sign->characterSize = 0.64f;
    sign->alignment = TextAnchor::UpperRight;
    sign->bold = true;
    sign->font = FontFamily::Serif;
    sign->maxWidth = 3.f;
    tw.Make<TextMesh>("Blank");  // no text: nothing to draw
    tw.Make<TextMesh>("Off")->SetEnabled(false);
    auto* hidden = tw.Make<TextMesh>("Hidden");
    // It has a text, so the inactive object is the only reason for it to be left out.
    hidden->text = "x";
    hidden->GetObject()->SetActive(false);

    const app::FrameData f = Gather(tw);
    ASSERT_EQ(f.texts.size(), 1u);
    const app::WorldTextDraw& d = f.texts[0];
    EXPECT_EQ(glm::vec3(d.model[3]), glm::vec3(1, 5, 9.9f));
    // Only the product is fixed: the glyphs may be made at some other pixel size as long as the
    // scale brings them back to the character size in world units.
    EXPECT_FLOAT_EQ(d.worldPerPixel * d.text.pixelSize, 0.64f);
    EXPECT_FLOAT_EQ(d.maxWidth, 3.f);
    EXPECT_EQ(d.text.alignX, 2);
    EXPECT_EQ(d.text.alignY, 2);
    EXPECT_EQ(d.text.family, 1);
    // The width limit of 3 travels in maxWidth and shrinks the text when it is placed; it does not
    // break it into lines.
    EXPECT_FALSE(d.text.wrap);
    EXPECT_EQ(d.text.rect.w, 0.f);  // anchored at the origin
    ASSERT_EQ(d.text.runs.size(), 3u);
    for (const app::TextRun& r : d.text.runs) EXPECT_TRUE(r.bold);
    EXPECT_EQ(d.text.runs[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(d.text.runs[2].color, glm::vec4(0.2f, 0.1f, 0.05f, 1));
}

// Two glyphs, 100 pixels wide in all, on two atlases.
std::vector<app::GlyphQuad> TwoGlyphs() {
    // Spans x from -50 to 50 together with the second glyph, centered on 0, so that shrinking
    // about the origin stays symmetric.
    app::GlyphQuad a{{-50, 0}, {-10, 40}, {0, 0}, {0.5f, 0.5f}, {1, 1, 1, 1}, 7};
    app::GlyphQuad b{{10, 0}, {50, 40}, {0.5f, 0}, {1, 0.5f}, {1, 1, 1, 1}, 8};
    return {a, b};
}

TEST(WorldText, GlyphsLieOnTheObjectsPlaneAndShrinkToTheirWidth) {
    // At 0.01 units per pixel the 100 pixels are 1 unit wide. A limit of 0 means none, 2 leaves
    // room to spare, and 0.5 halves the text.
    struct Case {
        float maxWidth;
        float expectedWidth;  // world units across the two glyphs
    } cases[] = {{0.f, 1.f}, {2.f, 1.f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxWidth);
        app::WorldTextDraw d;
        d.model = glm::translate(glm::mat4(1), glm::vec3(0, 2, 5));
        d.worldPerPixel = 0.01f;
        d.maxWidth = c.maxWidth;
        std::vector<app::WorldTextVertex> v;
        std::vector<app::WorldTextBatch> batches;
        // The eye is at z 0 and the text at z 5 reads towards -z, so it is seen from the front.
        ASSERT_TRUE(app::PlaceWorldText(d, TwoGlyphs(), {0, 2, 0}, &v, &batches));
        // Two triangles for each glyph, six vertices, so the second glyph's batch starts at vertex
        // 6.
        ASSERT_EQ(v.size(), 12u);
        float x0 = 1e9f, x1 = -1e9f;
        for (const auto& p : v) {
            EXPECT_FLOAT_EQ(p.position.z, 5.f);
            x0 = std::min(x0, p.position.x);
            x1 = std::max(x1, p.position.x);
            EXPECT_EQ(glm::vec3(p.normal), glm::vec3(0, 0, -1));  // reads towards -z
        }
        EXPECT_NEAR(x1 - x0, c.expectedWidth, 1e-5f);
        EXPECT_NEAR(x0 + x1, 0.f, 1e-5f);  // shrinking keeps the anchor where it was
        ASSERT_EQ(batches.size(), 2u);
        EXPECT_EQ(batches[0].texture, 7u);
        EXPECT_EQ(batches[1].first, 6u);
    }
}

TEST(WorldText, SeenFromBehindOrFlattenedNothingIsDrawn) {
    app::WorldTextDraw d;
    d.model = glm::translate(glm::mat4(1), glm::vec3(0, 0, 5));
    d.worldPerPixel = 0.01f;
    std::vector<app::WorldTextVertex> v;
    std::vector<app::WorldTextBatch> batches;
    // The eye at z 9 is behind the text at z 5.
    EXPECT_FALSE(app::PlaceWorldText(d, TwoGlyphs(), {0, 0, 9}, &v, &batches));
    // Turned half round, the same eye reads it.
    d.model = glm::rotate(d.model, glm::radians(180.f), glm::vec3(0, 1, 0));
    EXPECT_TRUE(app::PlaceWorldText(d, TwoGlyphs(), {0, 0, 9}, &v, &batches));
    // The successful call above left its vertices here, and the final check needs a list that
    // starts empty.
    v.clear();
    // A y scale of 0 leaves the text no height. The eye is on the readable side this time, so the
    // flattening is what must stop the drawing.
    d.model = glm::scale(glm::mat4(1), glm::vec3(1, 0, 1));
    EXPECT_FALSE(app::PlaceWorldText(d, TwoGlyphs(), {0, 0, -9}, &v, &batches));
    EXPECT_TRUE(v.empty());
}

}  // namespace
