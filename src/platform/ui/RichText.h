#pragma once
// Rich text of labels and its headless layout.
//
// Tags: <color=#rrggbb>, <color=#rrggbbaa> (also #rgb, #rgba, quoted values) and
// <color=name> (red, green, blue, white, black, yellow, cyan, magenta, grey/gray, orange,
// purple, brown, lime, aqua, navy, teal, olive, maroon, silver, fuchsia, lightblue,
// darkblue) until </color>; <b> until </b>; <link="id"> (or <link=id>) until </link>.
// Tags nest per kind; a closing tag ends the innermost open tag of its kind. A tag that is
// not one of these, or is malformed, or closes nothing, is shown as text. A colour tag
// replaces the label's colour (alpha included) for its text.
//
// Measuring without a font: every glyph (UTF-8 code point, spaces included) advances
// fontSize x 0.55; lines are fontSize x 1.2 apart. Lines break at '\n' and, when wrapping,
// at spaces before a word that would pass the right edge (the space is dropped); a word
// longer than a whole line breaks between glyphs. Lines align within the rectangle by the
// label's alignment; the block of lines aligns vertically and may overflow the rectangle.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/ui/UiTypes.h"

namespace platform {

inline constexpr float kGlyphAdvance = 0.55f;  // x fontSize
inline constexpr float kLineSpacing = 1.2f;    // x fontSize

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// The typeface of a label: DejaVu Sans, or DejaVu Serif for signs and posters. The model
// measures both alike.
enum class FontFamily {
    Sans = 0,
    Serif = 1,
};

// A stretch of text with one look.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    std::string link;  // the id of the link it belongs to, empty outside links
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs (adjacent runs with the same look are merged). With
// richText off the whole text is one run in the base colour.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor,
                                   bool richText = true);
// "#rrggbb", "#rrggbbaa", "#rgb", "#rgba" or a colour name.
bool ParseColorValue(std::string_view value, Color* out);
// The number of glyphs (code points) of UTF-8 text; a stray byte counts as one.
int GlyphCount(std::string_view utf8);

// One run's part of one line, placed in the label's own space.
struct TextSegment {
    std::string text;
    Color color;
    bool bold = false;
    std::string link;
    int glyphs = 0;
    UiRect rect;  // from the first glyph's left edge to the last glyph's right, line height tall
};
struct TextLine {
    std::vector<TextSegment> segments;
    UiRect rect;  // the line's glyphs (width 0 for an empty line), line height tall
};
struct TextLayout {
    std::vector<TextLine> lines;
    float advance = 0.f;     // per glyph
    float lineHeight = 0.f;  // per line
    UiRect bounds;           // around every line
};

TextLayout LayOutText(const std::vector<TextRun>& runs, float fontSize, const UiRect& box,
                      TextAnchor alignment, bool wrap);

}  // namespace platform
