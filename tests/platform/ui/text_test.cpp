/*
 * Checks the road from a tagged string to what a player sees and taps. ParseRichText cuts the
 * string into runs of one style, LayOutText breaks those runs into lines inside a box, and a Text
 * label maps a screen point back through its layout to a link id. The first tests call the two
 * free functions directly; the later ones build a world, because a label's rect and a TextMesh
 * only exist there. Glyphs have a fixed width here, so the expected positions can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "platform/scene/ContentCheck.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "support/TestWorld.h"
#include "support/UiTest.h"

namespace {

using namespace platform;

const Color W = Color::White();
const Color R{1, 0, 0, 1};
const Color B{0, 0, 1, 1};

TEST(RichText, TagsBecomeRuns) {
    // The runs are listed in reading order, each with its text, colour, bold flag and link id,
    // where an empty id means no link.
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Styles nest: after blue closes inside red, "c" is red again, and a colour inside a link
    // keeps the link's id. A tag that cannot be understood stays in the text together with its
    // closing tag, since there is nothing open for that one to close.
    const Case cases[] = {
        {"plain", {{"plain", W, false, ""}}},
        {"a<color=#ff0000>b</color>c",
         {{"a", W, false, ""}, {"b", R, false, ""}, {"c", W, false, ""}}},
        {"<color=red>x</color>", {{"x", R, false, ""}}},
        {"<color=\"#0000FF\">x</color>", {{"x", B, false, ""}}},
        {"<color=#f00>x", {{"x", R, false, ""}}},  // short form, never closed
        {"<color=#00ff0080>x</color>", {{"x", {0, 1, 0, 128.f / 255.f}, false, ""}}},
        {"<b>bold</b> not", {{"bold", W, true, ""}, {" not", W, false, ""}}},
        {"<link=\"https://x.y/terms\">Terms</link>.",
         {{"Terms", W, false, "https://x.y/terms"}, {".", W, false, ""}}},
        {"<link=id><color=red>a</color>b</link>", {{"a", R, false, "id"}, {"b", W, false, "id"}}},
        {"<color=red>a<color=blue>b</color>c</color>",
         {{"a", R, false, ""}, {"b", B, false, ""}, {"c", R, false, ""}}},
        {"<COLOR=Red>x</color>", {{"x", R, false, ""}}},
        // Not tags: shown as written.
        {"a < b > c", {{"a < b > c", W, false, ""}}},
        {"</b>x", {{"</b>x", W, false, ""}}},
        {"<color=nope>x</color>", {{"<color=nope>x</color>", W, false, ""}}},
        {"<i>x</i>", {{"<i>x</i>", W, false, ""}}},
        {"<link=\"open>x</link>", {{"<link=\"open>x</link>", W, false, ""}}},
        {"<color=red", {{"<color=red", W, false, ""}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRichText(c.text, W), c.runs);
    }
    // With the last argument false no tag is read, so even a well-formed one comes out as plain
    // text in a single run.
    EXPECT_EQ(ParseRichText("<b>x</b>", W, false),
              (std::vector<TextRun>{{"<b>x</b>", W, false, ""}}));
}

TEST(RichText, GlyphsAreCodePoints) {
    // The accented letter takes two bytes in UTF-8, so a byte count would give 10.
    EXPECT_EQ(GlyphCount("Zdravíme!"), 9);
    EXPECT_EQ(GlyphCount("已选择"), 3);
    // The literal is split because a hex escape takes every hex digit that follows, and "b" is
    // one: unsplit, it would be read as part of the escape.
    EXPECT_EQ(GlyphCount("a\xff"
                         "b"),
              3);  // a stray byte is one glyph
}

TEST(RichText, LinesWrapAtSpacesAndAlign) {
    // fontSize 10: 5.5 units per glyph, lines 12 apart; the box holds 10 glyphs per line.
    const UiRect box{{0, 0}, {55, 100}};
    // Joins the segments of each line, so the checks compare where lines break and not how a line
    // is divided into styles.
    auto lines = [&](const char* text, TextAnchor a, bool wrap) {
        std::vector<std::string> out;
        for (const auto& l : LayOutText(ParseRichText(text, W), 10, box, a, wrap).lines) {
            std::string s;
            for (const auto& seg : l.segments) s += seg.text;
            out.push_back(s);
        }
        return out;
    };
    using V = std::vector<std::string>;
    // "one two three" is 13 glyphs and does not fit, so the break falls after "two" and its space
    // is dropped. "three four" is exactly 10 glyphs and still fits.
    EXPECT_EQ(lines("one two three four", TextAnchor::UpperLeft, true),
              (V{"one two", "three four"}));
    EXPECT_EQ(lines("one two three four", TextAnchor::UpperLeft, false), (V{"one two three four"}));
    // A word longer than the line has no space to break at, so it is cut after the tenth glyph.
    EXPECT_EQ(lines("abcdefghijklmn", TextAnchor::UpperLeft, true), (V{"abcdefghij", "klmn"}));
    EXPECT_EQ(lines("a\n\nb", TextAnchor::UpperLeft, true), (V{"a", "", "b"}));
    // Twelve glyphs without a space: ten fill the first line and two go to the next. Counting
    // bytes would cut far earlier.
    EXPECT_EQ(lines("选择选择选择选择选择选择", TextAnchor::UpperLeft, true),
              (V{"选择选择选择选择选择", "选择"}));

    TextLayout centred =
        LayOutText(ParseRichText("ab", W), 10, box, TextAnchor::MiddleCenter, true);
    ASSERT_EQ(centred.lines.size(), 1u);
    // Two glyphs are 11 units wide, so centred on 27.5 they start at 22. The 12-unit line is
    // centred on y 50 and runs from 44 to 56, with y growing upwards.
    EXPECT_FLOAT_EQ(centred.lines[0].rect.min.x, 27.5f - 5.5f);
    EXPECT_FLOAT_EQ(centred.lines[0].rect.max.y, 56.f);
    TextLayout right = LayOutText(ParseRichText("ab", W), 10, box, TextAnchor::LowerRight, true);
    EXPECT_FLOAT_EQ(right.lines[0].rect.max.x, 55.f);
    EXPECT_FLOAT_EQ(right.lines[0].rect.min.y, 0.f);
}

// A world with one label on a canvas, plus the arithmetic to aim at a glyph by line and index.
struct Notice {
    test::TestWorld w;
    Text* label;
    // 600 x 200 label at the screen's bottom-left corner + (100, 1000); fontSize 20 gives
    // 11 units per glyph and 24 per line.
    Notice(const std::string& text, float width) {
        Object* root = test::AddCanvas(w)->GetObject();
        // The position is the rect's centre: half the width is added so the left edge stays at x
        // 100 for any width, and y 1100 with a height of 200 puts the top at 1200.
        auto* rt = test::AddRect(w, root, "Description", {100 + width / 2, 1100}, {width, 200});
        label = rt->GetObject()->AddComponent<Text>();
        label->fontSize = 20;
        label->text = text;
    }
    // The screen point at the middle of glyph `i` of line `line`.
    vec2 At(int line, int i) const {
        // At(0, 3) is (138.5, 1188). The indices are not checked against the text, which lets
        // tests aim past the end of a line or below the last one.
        return {100 + 11.f * static_cast<float>(i) + 5.5f,
                1200 - 24.f * static_cast<float>(line) - 12};
    }
};

TEST(TextLinks, TheLinkUnderAPoint) {
    Notice n(
        "By <link=\"terms\"><color=#E54C5D>Terms</color></link> and "
        "<link=\"privacy\">Privacy</link>",
        600);
    // Without tags "Terms" covers glyphs 3 to 7 and "Privacy" 13 to 19; the points below rely on
    // these indices.
    EXPECT_EQ(n.label->PlainText(), "By Terms and Privacy");
    EXPECT_EQ(n.label->GetLinkAt(n.At(0, 0)), "");
    EXPECT_EQ(n.label->GetLinkAt(n.At(0, 3)), "terms");
    EXPECT_EQ(n.label->GetLinkAt(n.At(0, 7)), "terms");
    EXPECT_EQ(n.label->GetLinkAt(n.At(0, 10)), "");  // " and "
    EXPECT_EQ(n.label->GetLinkAt(n.At(0, 13)), "privacy");
    EXPECT_EQ(n.label->GetLinkAt(n.At(0, 21)), "");  // past the end of the line
    EXPECT_EQ(n.label->GetLinkAt(n.At(1, 3)), "");   // below the only line

    const auto& runs = n.label->Runs();
    // The runs are "By ", "Terms", " and " and "Privacy", so index 1 is the coloured link.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].color, (Color{0xE5 / 255.f, 0x4C / 255.f, 0x5D / 255.f, 1}));
}

TEST(TextLinks, WrappedLinksAndMovedLabels) {
    // 12 glyphs per line: "By Terms and" | "Privacy".
    Notice n("By <link=\"terms\">Terms</link> and <link=\"privacy\">Privacy</link>", 132);
    ASSERT_EQ(n.label->Layout().lines.size(), 2u);
    EXPECT_EQ(n.label->GetLinkAt(n.At(1, 2)), "privacy");
    // On one unwrapped line glyph 13 would be the "P" of "Privacy"; after wrapping, the first line
    // ends at glyph 11.
    EXPECT_EQ(n.label->GetLinkAt(n.At(0, 13)), "");
    // The label moves: the links move with it.
    n.label->transform().SetPosition(n.label->transform().Position() + vec3(0, -500, 0));
    EXPECT_EQ(n.label->GetLinkAt(n.At(1, 2)), "");
    EXPECT_EQ(n.label->GetLinkAt(n.At(1, 2) + vec2(0, -500)), "privacy");
}

// The fields are written directly between calls, so Runs() has to notice a changed text, bold or
// richText by itself and not hand back an older list.
TEST(TextMesh, RunsFollowTheTextAndBoldMakesEveryRunBold) {
    test::TestWorld tw;
    auto* t = tw.Make<TextMesh>("Sign");
    t->text = "SALOON <color=#ff0000>OPEN</color>";
    ASSERT_EQ(t->Runs().size(), 2u);
    EXPECT_FALSE(t->Runs()[0].bold);
    t->bold = true;
    for (const TextRun& r : t->Runs()) EXPECT_TRUE(r.bold);
    t->SetText("BANK");
    ASSERT_EQ(t->Runs().size(), 1u);
    EXPECT_EQ(t->Runs()[0].text, "BANK");
    t->richText = false;
    t->text = "<b>x</b>";
    EXPECT_EQ(t->Runs()[0].text, "<b>x</b>");
}

TEST(TextMesh, ContentCheckReportsTextsThatCanNeverShow) {
    test::TestWorld tw;
    tw.Make<TextMesh>("Fine")->text = "OK";
    tw.Make<TextMesh>("Flat")->characterSize = 0.f;
    tw.Make<TextMesh>("Squeezed")->maxWidth = -1.f;
    const ContentChecks::Named* check = nullptr;
    // The check is looked up by name among the registered ones, and the pointer stays null if none
    // matches, hence the assert before it is used.
    for (const auto& c : ContentChecks::All())
        if (c.name == "WorldText") check = &c;
    ASSERT_NE(check, nullptr);
    ContentReport report("Scene.json");
    check->scene(tw.world, 0, report);
    // "Fine" must add nothing. The count is asserted first because the next lines index into the
    // list, in the order the objects were made.
    ASSERT_EQ(report.Problems().size(), 2u);
    EXPECT_EQ(report.Problems()[0].objectPath, "Flat");
    EXPECT_EQ(report.Problems()[1].objectPath, "Squeezed");
}

}  // namespace
