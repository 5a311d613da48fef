#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/UiTest.h"

namespace {

using namespace platform;
using test::ScreenSize;

void ExpectRect(const UiRect& r, vec2 min, vec2 max, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

RectTransform* Element(test::TestWorld& w, Object* parent, const char* name, vec2 aMin, vec2 aMax,
                       vec2 pivot, vec2 sizeDelta, vec2 pos) {
    auto* rt = RectTransform::Require(w.Create(name, parent));
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->pivot = pivot;
    rt->sizeDelta = sizeDelta;
    rt->anchoredPosition = pos;
    return rt;
}

struct LayoutCase {
    int width, height;
    float match;
    UiRect corner, bar, inBar;
};

class LayoutAtScreenSize : public testing::TestWithParam<LayoutCase> {};

// A corner badge, a stretched bottom bar and an element anchored inside the bar, laid out
// against the screen of each case.
TEST_P(LayoutAtScreenSize, AnchorsPivotsAndStretch) {
    const LayoutCase& c = GetParam();
    ScreenSize screen(c.width, c.height);
    test::TestWorld w;
    Canvas* canvas = test::AddCanvas(w);
    canvas->matchWidthOrHeight = c.match;
    Object* root = canvas->GetObject();
    auto* corner = Element(w, root, "Corner", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -30});
    auto* bar = Element(w, root, "Bar", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 150}, {0, 10});
    auto* inBar = Element(w, bar->GetObject(), "InBar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                          {100, 50}, {0, 0});
    w.Step();
    ExpectRect(corner->ScreenRect(), c.corner.min, c.corner.max, "corner");
    ExpectRect(bar->ScreenRect(), c.bar.min, c.bar.max, "bar");
    ExpectRect(inBar->ScreenRect(), c.inBar.min, c.inBar.max, "inBar");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutAtScreenSize,
    testing::Values(
        // The reference resolution: canvas units are pixels.
        LayoutCase{1080,
                   1920,
                   0.f,
                   {{860, 1790}, {1060, 1890}},
                   {{20, 10}, {1060, 160}},
                   {{540, 85}, {640, 135}}},
        // Half the size: everything at half scale.
        LayoutCase{540,
                   960,
                   0.f,
                   {{430, 895}, {530, 945}},
                   {{10, 5}, {530, 80}},
                   {{270, 42.5f}, {320, 67.5f}}},
        // A taller phone matched by width: the canvas grows taller, the top anchors follow.
        LayoutCase{1080,
                   2340,
                   0.f,
                   {{860, 2210}, {1060, 2310}},
                   {{20, 10}, {1060, 160}},
                   {{540, 85}, {640, 135}}},
        // The same phone matched by height: scale 2340/1920, the canvas is narrower.
        LayoutCase{1080,
                   2340,
                   1.f,
                   {{1080 - 220 * 1.21875f, 2340 - 130 * 1.21875f},
                    {1080 - 20 * 1.21875f, 2340 - 30 * 1.21875f}},
                   {{20 * 1.21875f, 10 * 1.21875f}, {1080 - 20 * 1.21875f, 160 * 1.21875f}},
                   {{540, 85 * 1.21875f}, {540 + 100 * 1.21875f, 135 * 1.21875f}}}));

TEST(Layout, ScaleAndRotationOfTheTransformApply) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    auto* parent = test::AddRect(w, root, "Parent", {540, 960}, {200, 100});
    auto* child =
        Element(w, parent->GetObject(), "Child", {1, 1}, {1, 1}, {0, 0}, {50, 20}, {0, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    // The child sits at the parent's top-right corner, doubled: parent spans 340..740 x 860..1060.
    ExpectRect(child->ScreenRect(), {740, 1060}, {840, 1100}, "scaled");
    parent->transform().SetLocalScale({1, 1, 1});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn about the parent's centre swaps the extents.
    ExpectRect(parent->ScreenRect(), {490, 860}, {590, 1060}, "rotated");
}

TEST(Layout, MovesThroughTheTransformAreKept) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    auto* rt = test::AddRect(w, root, "Icon", {100, 100}, {80, 80});
    w.Step();
    // A tween moves the icon by its world position (screen pixels under a canvas).
    rt->transform().SetPosition({300, 400, 0});
    w.Step();
    EXPECT_EQ(rt->anchoredPosition, vec2(300, 400));
    EXPECT_EQ(rt->ScreenCenter(), vec2(300, 400));
    {
        // The move is now the element's place: it scales with the screen like any other.
        ScreenSize half(540, 960);
        EXPECT_EQ(rt->ScreenCenter(), vec2(150, 200));
    }
    // Both changed since the last layout: the anchoredPosition field wins.
    rt->transform().SetPosition({10, 10, 0});
    rt->anchoredPosition = {500, 600};
    EXPECT_EQ(rt->ScreenCenter(), vec2(500, 600));
}

TEST(Layout, PivotAndLocalZeroPlaceTheContentAroundTheParentPivot) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    auto* viewport = test::AddRect(w, root, "Viewport", {540, 960}, {600, 800});
    auto* content = Element(w, viewport->GetObject(), "Content", {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                            {600, 2000}, {0, 0});
    // Opening a list scrolled to a point: the pivot at a quarter of the height, local zero.
    content->SetPivot({0.5f, 0.25f});
    content->transform().SetLocalPosition({0, 0, 0});
    ExpectRect(content->ScreenRect(), {240, 960 - 500}, {840, 960 + 1500}, "content");
}

TEST(Layout, ALayoutPassLeavesUnchangedElementsAlone) {
    test::TestWorld w;
    Object* root = test::AddCanvas(w)->GetObject();
    auto* rt = test::AddRect(w, root, "Still", {200, 200}, {100, 100});
    w.Step();
    const uint32_t version = rt->transform().Version();
    const uint32_t rectVersion = rt->RectVersion();
    w.Step(3);
    EXPECT_EQ(rt->transform().Version(), version);
    EXPECT_EQ(rt->RectVersion(), rectVersion);
    rt->SetSizeDelta({120, 100});
    EXPECT_NE(rt->RectVersion(), rectVersion);
}

TEST(Layout, ElementsOutsideACanvasStillLayOutAgainstTheirParent) {
    test::TestWorld w;
    Object* plain = w.Create("Plain");
    auto* rt = Element(w, plain, "Loose", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 20}, {5, 0});
    // No parent rectangle: a zero-size one at the parent's origin.
    ExpectRect(rt->rect(), {-5, -10}, {5, 10}, "loose");
    EXPECT_EQ(rt->RootCanvas(), nullptr);
    vec2 centre;
    EXPECT_FALSE(UiScreenCenter(rt->GetObject(), &centre));
}

TEST(Layout, ExpandKeepsTheReferenceSizeBothWaysAndShrinkFillsIt) {
    // Expand: the smaller ratio, so the canvas is at least 1080 x 1920; Shrink: the larger.
    struct Case {
        int width, height;
        ScreenMatchMode mode;
        vec2 size;  // of the canvas, in reference pixels
    } cases[] = {
        {540, 960, ScreenMatchMode::Expand, {1080, 1920}},
        {768, 1024, ScreenMatchMode::Expand, {1440, 1920}},   // a tablet: room at the sides
        {1080, 2400, ScreenMatchMode::Expand, {1080, 2400}},  // a tall phone: room above
        {1920, 1080, ScreenMatchMode::Expand, {3413.333f, 1920}},
        {768, 1024, ScreenMatchMode::Shrink, {1080, 1440}},
        {1080, 2400, ScreenMatchMode::Shrink, {864, 1920}},
    };
    for (const Case& c : cases) {
        ScreenSize screen(c.width, c.height);
        test::TestWorld w;
        Canvas* canvas = test::AddCanvas(w);
        canvas->screenMatchMode = c.mode;
        canvas->matchWidthOrHeight = 0.5f;  // read only by MatchWidthOrHeight
        EXPECT_NEAR(canvas->Size().x, c.size.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas->Size().y, c.size.y, 0.01f) << c.width << "x" << c.height;
    }
}

TEST(Layout, ABrokenReferenceResolutionFallsBackToScaleOne) {
    test::TestWorld w;
    Canvas* c = test::AddCanvas(w);
    c->referenceResolution = {0, -5};
    EXPECT_FLOAT_EQ(c->ScaleFactor(), 1.f);
    EXPECT_EQ(c->Size(), vec2(1080, 1920));
}

}  // namespace
