#pragma once
// Text standing in the 3D world: shop signs, painted boards, labels on props. The letters
// lie in the object's xy plane and read from the -z side (like a Quad, towards a camera
// looking along +z); from behind nothing shows. Sizes are world units. The text may carry
// the label tags <color> and <b> (RichText.h); '\n' breaks lines.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/ui/RichText.h"

namespace platform {

class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::White();
    float characterSize = 0.5f;  // the font's em, world units (lines are 1.2 x this apart)
    // Which point of the block of lines sits at the object's origin; lines align by its
    // column (left, centre, right).
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontFamily font = FontFamily::Sans;
    bool bold = false;     // every run bold
    float maxWidth = 0.f;  // > 0: a wider text shrinks as a whole to this width
    bool unlit = false;    // glows at its own colour instead of being lit
    bool richText = true;

    void SetText(const std::string& t) { text = t; }
    // The text as runs of one look (parsed again only when the text, colour or flags change).
    const std::vector<TextRun>& Runs();

private:
    std::vector<TextRun> runs_;
    std::string runsText_;
    Color runsColor_;
    bool runsBold_ = false, runsRich_ = true, runsValid_ = false;
};

}  // namespace platform
