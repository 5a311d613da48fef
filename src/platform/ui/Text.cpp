/*
 * Parses a label's text into runs and places them as lines, keeping both results for reuse. The
 * public fields can be written without any call, so each request compares them with the copies
 * taken at the last rebuild. LayoutFor relies on Runs and notices a new parse through a generation
 * counter, and GetLinkAt searches the finished layout.
 */
#include "platform/ui/Text.h"

#include "platform/scene/Registry.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RAILSHOT_ENUM(TextAnchor, {{"UpperLeft", 0},
                           {"UpperCenter", 1},
                           {"UpperRight", 2},
                           {"MiddleLeft", 3},
                           {"MiddleCenter", 4},
                           {"MiddleRight", 5},
                           {"LowerLeft", 6},
                           {"LowerCenter", 7},
                           {"LowerRight", 8}});

RAILSHOT_ENUM(FontFamily, {{"Sans", 0}, {"Serif", 1}});

RAILSHOT_COMPONENT(Text) {
    t.Base<Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("richText", &Text::richText);
    t.Field("wrap", &Text::wrap);
    t.Field("font", &Text::font);
    t.Op("SetText", &Text::SetText);
}

// The reference is to the cache itself, so a later call that parses again changes what the caller
// holds.
const std::vector<TextRun>& Text::Runs() {
    if (!runsValid_ || runsText_ != text || !(runsColor_ == color) || runsRich_ != richText) {
        runs_ = ParseRichText(text, color, richText);
        runsText_ = text;
        runsColor_ = color;
        runsRich_ = richText;
        runsValid_ = true;
        // Lets LayoutFor detect new runs by comparing one number instead of the runs themselves.
        ++runsGeneration_;
    }
    return runs_;
}

std::string Text::PlainText() {
    std::string s;
    for (const auto& r : Runs()) s += r.text;
    return s;
}

const TextLayout& Text::LayoutFor(const UiRect& box) {
    // Must come before the test below: it refreshes runs_ and may advance runsGeneration_.
    Runs();
    if (!layoutValid_ || layoutRunsGeneration_ != runsGeneration_ || layoutFontSize_ != fontSize ||
        layoutAlignment_ != alignment || layoutWrap_ != wrap || !(layoutBox_ == box)) {
        layout_ = LayOutText(runs_, fontSize, box, alignment, wrap);
        layoutRunsGeneration_ = runsGeneration_;
        layoutFontSize_ = fontSize;
        layoutAlignment_ = alignment;
        layoutWrap_ = wrap;
        layoutBox_ = box;
        layoutValid_ = true;
    }
    return layout_;
}

const TextLayout& Text::Layout() {
    RectTransform* rt = rectTransform();
    // Without a rect transform the text is laid out in a zero-size box.
    return LayoutFor(rt ? rt->rect() : UiRect{});
}

std::string Text::GetLinkAt(vec2 screenPoint) {
    RectTransform* rt = rectTransform();
    vec2 local;
    // Line and segment rectangles are in the label's own space, so the screen point has to be
    // converted first.
    if (!rt || !rt->ScreenPointToLocal(screenPoint, &local)) return {};
    for (const TextLine& line : Layout().lines) {
        // Edges count as inside, so a point on the border of two lines is tried against both, and
        // the earlier link wins.
        if (local.y < line.rect.min.y || local.y > line.rect.max.y) continue;
        for (const TextSegment& s : line.segments)
            if (!s.link.empty() && s.rect.Contains(local)) return s.link;
    }
    return {};
}

}  // namespace platform
