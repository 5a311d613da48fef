/*
 * Parses a world text into styled runs, cached against the fields they were made from, and checks
 * scenes for texts whose sizes are out of range. Runs compares those fields on each call, because
 * they are public and can change without SetText.
 */
#include "platform/ui/TextMesh.h"

#include "platform/scene/ContentCheck.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

RAILSHOT_COMPONENT(TextMesh) {
    t.Field("text", &TextMesh::text);
    t.Field("color", &TextMesh::color);
    t.Field("characterSize", &TextMesh::characterSize);
    t.Field("alignment", &TextMesh::alignment);
    t.Field("font", &TextMesh::font);
    t.Field("bold", &TextMesh::bold);
    t.Field("maxWidth", &TextMesh::maxWidth);
    t.Field("unlit", &TextMesh::unlit);
    t.Field("richText", &TextMesh::richText);
    t.Op("SetText", &TextMesh::SetText);
}

const std::vector<TextRun>& TextMesh::Runs() {
    if (!runsValid_ || runsText_ != text || !(runsColor_ == color) || runsBold_ != bold ||
        runsRich_ != richText) {
        runs_ = ParseRichText(text, color, richText);
        // Applied on top of the parsed runs, so untagged ones become bold too. This alters the
        // cached runs, which is why bold is part of the test above.
        if (bold)
            for (TextRun& r : runs_) r.bold = true;
        runsText_ = text;
        runsColor_ = color;
        runsBold_ = bold;
        runsRich_ = richText;
        runsValid_ = true;
    }
    return runs_;
}

// A text that can never show is a mistake of the scene, not a look.
RAILSHOT_SCENE_CHECK(WorldText, world, index, report) {
    for (TextMesh* t : world.FindObjectsOfType<TextMesh>(true)) {
        // The negated comparison also catches NaN, which a plain test for zero or less would miss.
        if (!(t->characterSize > 0.f))
            report.Problem(t->GetObject(), "the text's characterSize is not positive");
        // Zero is valid and sets no limit; NaN is reported like a negative width.
        if (!(t->maxWidth >= 0.f))
            report.Problem(t->GetObject(), "the text's maxWidth is negative");
    }
}

}  // namespace platform
