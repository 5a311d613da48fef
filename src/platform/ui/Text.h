#pragma once
// A text label. With richText on (the default) the text may carry <color>, <b> and <link>
// tags (see RichText.h); Runs() gives the parsed runs, Layout() the placed lines, and
// GetLinkAt() the link under a screen point. Sizes are in canvas units.
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace platform {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;
    FontFamily font = FontFamily::Sans;

    GraphicKind Kind() const override { return GraphicKind::Text; }

    void SetText(const std::string& t) { text = t; }
    // The text as parsed into runs (cached until the text, the colour or richText change).
    const std::vector<TextRun>& Runs();
    // The text without its tags.
    std::string PlainText();
    // The lines placed in the label's own space, for its current rectangle.
    const TextLayout& Layout();
    // The id of the link under a screen point; empty when there is none.
    std::string GetLinkAt(vec2 screenPoint);

private:
    const TextLayout& LayoutFor(const UiRect& box);

    std::vector<TextRun> runs_;
    std::string runsText_;
    Color runsColor_;
    bool runsRich_ = true;
    bool runsValid_ = false;

    TextLayout layout_;
    bool layoutValid_ = false;
    float layoutFontSize_ = 0.f;
    TextAnchor layoutAlignment_ = TextAnchor::UpperLeft;
    bool layoutWrap_ = true;
    UiRect layoutBox_{};
    uint64_t runsGeneration_ = 0;
    uint64_t layoutRunsGeneration_ = 0;
};

}  // namespace platform
