/*
 * Turns tagged text into runs of one look, then places those runs as lines and segments inside a
 * box without needing a font. ParseRichText keeps the open tags in stacks and emits a run when the
 * look may change. LayOutText flattens the runs into glyphs that remember their run, breaks them
 * into lines, and regroups each line by run so colour, weight and link survive wrapping. Both
 * glyph counting and layout step through UTF-8 with the same helper, so they agree on what one
 * glyph is.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

struct NamedColor {
    const char* name;
    const char* hex;
};
constexpr NamedColor kNames[] = {
    {"aqua", "#00ffff"},    {"black", "#000000"},     {"blue", "#0000ff"},
    {"brown", "#a52a2a"},   {"cyan", "#00ffff"},      {"darkblue", "#0000a0"},
    {"fuchsia", "#ff00ff"}, {"green", "#008000"},     {"grey", "#808080"},
    {"gray", "#808080"},    {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
    {"magenta", "#ff00ff"}, {"maroon", "#800000"},    {"navy", "#000080"},
    {"olive", "#808000"},   {"orange", "#ffa500"},    {"purple", "#800080"},
    {"red", "#ff0000"},     {"silver", "#c0c0c0"},    {"teal", "#008080"},
    {"white", "#ffffff"},   {"yellow", "#ffff00"},
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The casts matter: std::tolower is undefined for negative values, which bytes above 127 can be
// where char is signed.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// "value", 'value' or value; false for an unbalanced quote.
bool Unquote(std::string_view v, std::string_view* out) {
    // A lone quote or a mismatched pair fails. A quote only at the end is kept as part of the
    // value.
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
        if (v.size() < 2 || v.back() != v.front()) return false;
        v = v.substr(1, v.size() - 2);
    }
    *out = v;
    return true;
}

// Bytes of the UTF-8 sequence that starts at s[i] (1 for anything malformed).
size_t SequenceLength(std::string_view s, size_t i) {
    // The lead byte's high bits give the length, so 0xC3 announces two bytes. A sequence cut short
    // or with a wrong continuation byte counts as 1, which keeps callers advancing without reading
    // past the end.
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

// A name is resolved by one further call with its hex form, which starts with '#' and so cannot
// recurse again. On failure the output is left unwritten.
bool ParseColorValue(std::string_view value, Color* out) {
    if (value.empty()) return false;
    if (value[0] != '#') {
        for (const auto& n : kNames)
            if (EqualsNoCase(value, n.name)) return ParseColorValue(n.hex, out);
        return false;
    }
    std::string_view h = value.substr(1);
    float c[4] = {1, 1, 1, 1};
    if (h.size() == 3 || h.size() == 4) {
        for (size_t i = 0; i < h.size(); ++i) {
            int d = Hex(h[i]);
            if (d < 0) return false;
            // Multiplying by 17 doubles the digit: 8 becomes 136, the same as hex 88, and f
            // becomes 255.
            c[i] = static_cast<float>(d * 17) / 255.f;
        }
    } else if (h.size() == 6 || h.size() == 8) {
        for (size_t i = 0; i < h.size(); i += 2) {
            int hi = Hex(h[i]), lo = Hex(h[i + 1]);
            if (hi < 0 || lo < 0) return false;
            // Each pair fills one channel; with six digits alpha keeps its initial 1.
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
    } else {
        return false;
    }
    if (out) *out = {c[0], c[1], c[2], c[3]};
    return true;
}

int GlyphCount(std::string_view utf8) {
    int n = 0;
    for (size_t i = 0; i < utf8.size(); i += SequenceLength(utf8, i)) ++n;
    return n;
}

std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor, bool richText) {
    std::vector<TextRun> out;
    if (!richText) {
        if (!text.empty()) out.push_back({std::string(text), baseColor, false, {}});
        return out;
    }
    std::vector<Color> colors;
    std::vector<std::string> links;
    int bold = 0;
    std::string cur;
    // Must run before a tag changes the state, so the collected text gets the look it was written
    // under. Merging with the previous run means "a<b></b>c" ends as the single run "ac".
    auto flush = [&] {
        if (cur.empty()) return;
        TextRun r{std::move(cur), colors.empty() ? baseColor : colors.back(), bold > 0,
                  links.empty() ? std::string() : links.back()};
        cur.clear();
        if (!out.empty() && out.back().color == r.color && out.back().bold == r.bold &&
            out.back().link == r.link)
            out.back().text += r.text;
        else
            out.push_back(std::move(r));
    };
    // Applies a tag; false leaves it to be shown as text.
    auto apply = [&](std::string_view tag) {
        if (EqualsNoCase(tag, "b")) {
            flush();
            ++bold;
            return true;
        }
        if (EqualsNoCase(tag, "/b")) {
            // Checked before flushing, so an unmatched closing tag changes nothing and stays
            // visible as text.
            if (bold == 0) return false;
            flush();
            --bold;
            return true;
        }
        if (EqualsNoCase(tag, "/color")) {
            if (colors.empty()) return false;
            flush();
            colors.pop_back();
            return true;
        }
        if (EqualsNoCase(tag, "/link")) {
            if (links.empty()) return false;
            flush();
            links.pop_back();
            return true;
        }
        std::string_view v;
        if (StartsWithNoCase(tag, "color=")) {
            Color c;
            // The colour is parsed before anything is pushed; a bad value leaves the stack as it
            // was.
            if (!Unquote(tag.substr(6), &v) || !ParseColorValue(v, &c)) return false;
            flush();
            colors.push_back(c);
            return true;
        }
        if (StartsWithNoCase(tag, "link=")) {
            // An empty id is refused because an empty link marks text outside links.
            if (!Unquote(tag.substr(5), &v) || v.empty()) return false;
            flush();
            links.emplace_back(v);
            return true;
        }
        return false;
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // The nearest '>' ends the candidate tag. If it is rejected, only the '<' is taken as
            // text and scanning resumes right after it, so in "1 < 2 <b>x" the first '<' is shown
            // and the later <b> still works.
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && apply(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        cur += text[i];
        ++i;
    }
    // Emits the tail; tags left open simply last to the end of the text.
    flush();
    return out;
}

// Works in three passes: glyphs, line ranges, then rectangles. The y axis points up, so later
// lines have smaller y.
TextLayout LayOutText(const std::vector<TextRun>& runs, float fontSize, const UiRect& box,
                      TextAnchor alignment, bool wrap) {
    TextLayout layout;
    // Comparing fontSize with itself rejects NaN; such a size, like a negative one, becomes 0 and
    // turns wrapping off.
    const float size = fontSize > 0.f && fontSize == fontSize ? fontSize : 0.f;
    layout.advance = size * kGlyphAdvance;
    layout.lineHeight = size * kLineSpacing;
    const float adv = layout.advance;

    enum Kind : uint8_t { Normal, Space, Newline };
    struct Glyph {
        uint32_t run;
        uint32_t start;
        uint32_t len;
        Kind kind;
    };
    std::vector<Glyph> g;
    for (uint32_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        for (size_t i = 0; i < s.size();) {
            size_t n = SequenceLength(s, i);
            Kind k = s[i] == '\n' ? Newline : (s[i] == ' ' || s[i] == '\t') ? Space : Normal;
            // Carriage returns are dropped, so "\r\n" breaks the line once.
            if (s[i] != '\r')
                g.push_back({r, static_cast<uint32_t>(i), static_cast<uint32_t>(n), k});
            i += n;
        }
    }

    // Lines as glyph ranges [begin, end), trailing spaces left out.
    std::vector<std::pair<size_t, size_t>> lines;
    const float maxW = box.Width();
    const bool wrapping = wrap && maxW > 0.f && adv > 0.f;
    // A small tolerance keeps rounding from wrapping a line that exactly fills the box.
    const float eps = 1e-3f;
    auto fits = [&](size_t glyphs) { return static_cast<float>(glyphs) * adv <= maxW + eps; };
    auto push = [&](size_t begin, size_t end) {
        while (end > begin && g[end - 1].kind == Space) --end;
        lines.emplace_back(begin, end);
    };
    size_t lineStart = 0, count = 0;
    bool hasWord = false;
    for (size_t i = 0; i < g.size();) {
        if (g[i].kind == Newline) {
            push(lineStart, i);
            lineStart = ++i;
            count = 0;
            hasWord = false;
            continue;
        }
        if (g[i].kind == Space) {
            // Spaces only add to the count here; whether the line breaks is decided at the next
            // word.
            ++count;
            ++i;
            continue;
        }
        size_t j = i;
        while (j < g.size() && g[j].kind == Normal) ++j;
        const size_t word = j - i;
        // In a box 10 glyphs wide, "hello world" reaches the second word with count 6; 6 + 5 does
        // not fit, so the line ends and push trims the space. Requiring hasWord stops leading
        // spaces alone from forming an empty line.
        if (wrapping && hasWord && !fits(count + word)) {
            push(lineStart, i);
            lineStart = i;
            count = 0;
        }
        if (wrapping && !fits(word)) {
            for (size_t k = i; k < j; ++k) {
                // Ten glyphs in a box four wide split into 4, 4 and 2. The count > 0 test puts at
                // least one glyph on each line even when the box is narrower than a glyph.
                if (count > 0 && !fits(count + 1)) {
                    push(lineStart, k);
                    lineStart = k;
                    count = 0;
                }
                ++count;
            }
        } else {
            count += word;
        }
        hasWord = true;
        i = j;
    }
    // A final newline therefore yields an empty last line, while text without glyphs yields no
    // lines at all.
    if (!g.empty()) push(lineStart, g.size());

    const float lh = layout.lineHeight;
    const float blockH = static_cast<float>(lines.size()) * lh;
    // The enum values form a 3x3 grid: MiddleRight is 5, giving column 2 and row 1.
    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // Top edge of the whole block: two lines of height 24 centred in the box start 24 above its
    // centre.
    float top = row == 0   ? box.max.y
                : row == 1 ? box.Center().y + blockH * 0.5f
                           : box.min.y + blockH;
    bool first = true;
    for (size_t li = 0; li < lines.size(); ++li) {
        auto [b, e] = lines[li];
        const float w = static_cast<float>(e - b) * adv;
        const float x0 = col == 0   ? box.min.x
                         : col == 1 ? box.Center().x - w * 0.5f
                                    : box.max.x - w;
        const float y1 = top - static_cast<float>(li) * lh, y0 = y1 - lh;
        TextLine line;
        line.rect = {{x0, y0}, {x0 + w, y1}};
        // Cuts the line wherever the run changes, so a run that wraps gives a segment on each line
        // it reaches.
        for (size_t k = b; k < e;) {
            const uint32_t r = g[k].run;
            TextSegment seg;
            seg.color = runs[r].color;
            seg.bold = runs[r].bold;
            seg.link = runs[r].link;
            const size_t from = k;
            while (k < e && g[k].run == r) {
                seg.text.append(runs[r].text, g[k].start, g[k].len);
                ++k;
            }
            seg.glyphs = static_cast<int>(k - from);
            const float sx = x0 + static_cast<float>(from - b) * adv;
            seg.rect = {{sx, y0}, {sx + static_cast<float>(seg.glyphs) * adv, y1}};
            line.segments.push_back(std::move(seg));
        }
        if (first) {
            // The first line seeds the bounds; growing them from a zero rectangle would wrongly
            // take in the origin.
            layout.bounds = line.rect;
            first = false;
        } else {
            layout.bounds.min = glm::min(layout.bounds.min, line.rect.min);
            layout.bounds.max = glm::max(layout.bounds.max, line.rect.max);
        }
        layout.lines.push_back(std::move(line));
    }
    // With no lines the bounds shrink to a point at the aligned edge or centre.
    if (first) {
        const float x = col == 0 ? box.min.x : col == 1 ? box.Center().x : box.max.x;
        layout.bounds = {{x, top}, {x, top}};
    }
    return layout;
}

}  // namespace platform
