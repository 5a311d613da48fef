/*
 * Turns UTF-8 text into textured quads for OpenGL, using stb_truetype to rasterise glyphs into
 * one-channel atlas textures. Load has to succeed first; after that Layout decodes and wraps a
 * text, picks a face for each letter, gets the atlases it needs and appends the quads to the
 * caller's list. Finished layouts are cached relative to the text's own corner, so a label that
 * merely moves is not laid out again. The cached quads carry texture names, which is why the code
 * that drops an atlas also clears the layout cache. EndFrame advances the clock by which unused
 * layouts expire.
 */
#include "app/gl/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace app {

// Malformed input does not fail: each byte that starts no complete sequence becomes U+FFFD, and
// decoding resumes at the very next byte, so a good character after a broken one survives.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's top bits give the number of bytes that follow: 110 one, 1110 two, 11110
        // three. A stray continuation byte gives 0 and counts as an error, as does a sequence cut
        // off by the end of the string.
        const size_t extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        bool ok = extra > 0 && i + extra < s.size();
        char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) ok = false;
            // Each continuation byte adds six bits. For E2 82 AC the lead leaves 2, then 2 * 64 +
            // 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC, the euro sign.
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

namespace {

// The characters every atlas holds: printable ASCII, Latin-1 and a few symbols the game's
// texts use (dashes, quotes, bullets, arrows, stars, currency).
const std::vector<int>& Codepoints() {
    // Built once, on the first call. The order matters: InBaseSet searches the list by bisection,
    // so it must stay sorted. The multiplication sign 0x00D7 is also in the Latin-1 range, and
    // unique removes the second copy.
    static const std::vector<int> cps = [] {
        std::vector<int> v;
        for (int c = 32; c < 127; ++c) v.push_back(c);
        for (int c = 160; c < 256; ++c) v.push_back(c);
        for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                      0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x2665, 0x2713, 0x2715,
                      0x00D7, 0x25B6, 0x25C0, 0x25CF, 0x2764, 0xFFFD, 0x221E, 0x2212})
            v.push_back(c);
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    }();
    return cps;
}

// The base set and the letters of the texts in other languages (Czech, Polish, Russian,
// Vietnamese ...). Atlases with these are made only for texts that need them.
const std::vector<int>& ExtendedCodepoints() {
    static const std::vector<int> cps = [] {
        // Starting from the base set lets one atlas serve a text that mixes plain and accented
        // letters.
        std::vector<int> v = Codepoints();
        for (int c = 0x100; c < 0x180; ++c) v.push_back(c);         // Latin Extended-A
        for (int c : {0x1A0, 0x1A1, 0x1AF, 0x1B0}) v.push_back(c);  // o and u with horn
        for (int c = 0x400; c < 0x460; ++c) v.push_back(c);         // Cyrillic
        for (int c = 0x1EA0; c < 0x1EFA; ++c) v.push_back(c);       // Vietnamese
        v.push_back(0x201E);
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    }();
    return cps;
}

const char* kFallbackFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

bool InBaseSet(char32_t cp) {
    const auto& base = Codepoints();
    return std::binary_search(base.begin(), base.end(), static_cast<int>(cp));
}

}  // namespace

// stb_truetype keeps a pointer into the font file's bytes, so data must stay unchanged for as long
// as info is used.
struct Fonts::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    std::unordered_map<char32_t, int> advances;  // unscaled
    // Scales by the em square, not by ascent to descent. The atlas is baked by the same measure
    // (STBTT_POINT_SIZE in AtlasFor); if the two differed, the spacing would not fit the glyph
    // images.
    float ScaleFor(float px) const { return stbtt_ScaleForMappingEmToPixels(&info, px); }
    // Glyph index 0 is the font's "missing glyph" box.
    bool Has(char32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0; }
    // Widths are kept in font units, so one entry serves every pixel size; callers multiply by
    // ScaleFor.
    int Advance(char32_t cp) {
        auto it = advances.find(cp);
        if (it != advances.end()) return it->second;
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &adv, &lsb);
        advances.emplace(cp, adv);
        return adv;
    }
};

// One baked texture for a combination of face, size, mipmapping and character set. index gives a
// character's place in chars. The destructor deletes the texture, so an atlas has to be destroyed
// while the GL context is current.
struct Fonts::Atlas {
    int face = 0;
    int pixelSize = 0;
    bool mipmapped = false;
    bool extended = false;
    int width = 0, height = 0;
    GLuint texture = 0;
    std::vector<stbtt_packedchar> chars;
    std::unordered_map<char32_t, int> index;
    ~Atlas() {
        if (texture) glDeleteTextures(1, &texture);
    }
    // The texture's size (a third more with mipmaps).
    size_t Bytes() const {
        // One byte a texel. The smaller mipmap levels add 1/4 + 1/16 + ..., about a third: 1024 x
        // 1024 takes 1048576 bytes, or 1398101 with mipmaps.
        const size_t base = static_cast<size_t>(width) * static_cast<size_t>(height);
        return mipmapped ? base + base / 3 : base;
    }
    // An unknown character falls back to "?". The result can still be null, because an atlas of
    // the fallback face holds just the letters registered through UseFallback.
    const stbtt_packedchar* Find(char32_t cp) const {
        auto it = index.find(cp);
        if (it == index.end()) it = index.find(U'?');
        return it == index.end() ? nullptr : &chars[static_cast<size_t>(it->second)];
    }
};

Fonts::Fonts() = default;
// Defined here, where Face and Atlas are complete types, because unique_ptr needs the full type to
// delete them.
Fonts::~Fonts() = default;

bool Fonts::Load(const std::string& folder, std::string* error) {
    // Sans regular and bold, then serif regular and bold (signs and posters).
    const char* files[kFallbackFace] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf",
                                        "DejaVuSerif-Bold.ttf"};
    // A file's position is its face number: 0 and 1 sans, 2 and 3 serif, the odd ones bold.
    // MeasureLine and the step from serif to sans in Wrap rely on this order.
    for (int i = 0; i < kFallbackFace; ++i) {
        std::string path = folder + "/" + files[i];
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (error) *error = "cannot read the font " + path + " (install fonts-dejavu-core)";
            return false;
        }
        auto f = std::make_unique<Face>();
        f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (f->data.empty() || !stbtt_InitFont(&f->info, f->data.data(),
                                               stbtt_GetFontOffsetForIndex(f->data.data(), 0))) {
            if (error) *error = "the font " + path + " is not a TrueType font";
            return false;
        }
        stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
        faces_[i] = std::move(f);
    }
    // Chinese, Japanese and Korean letters (the shop's "选择") come from Droid Sans Fallback
    // (fonts-droid-fallback) when it is there; without it they show as "?".
    std::ifstream in(kFallbackFile, std::ios::binary);
    // This face is optional: a missing or unreadable file leaves its slot empty and Load still
    // succeeds. Wrap tests the slot before using it.
    if (in) {
        auto f = std::make_unique<Face>();
        f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!f->data.empty() && stbtt_InitFont(&f->info, f->data.data(),
                                               stbtt_GetFontOffsetForIndex(f->data.data(), 0))) {
            stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
            faces_[kFallbackFace] = std::move(f);
        }
    }
    return true;
}

int Fonts::AtlasCount() const {
    return static_cast<int>(atlases_.size());
}

// Returns the matching atlas or bakes a new one. The list runs from most to least recently used.
// Null means there was nothing to bake or the packer could not start; Layout then skips the rest
// of that line.
Fonts::Atlas* Fonts::AtlasFor(int face, int pixelSize, bool mipmapped, bool extended) {
    for (auto it = atlases_.begin(); it != atlases_.end(); ++it) {
        if ((*it)->face == face && (*it)->pixelSize == pixelSize && (*it)->mipmapped == mipmapped &&
            (*it)->extended == extended) {
            // Splicing relinks the node without moving the atlas, so pointers to it stay good.
            if (it != atlases_.begin()) atlases_.splice(atlases_.begin(), atlases_, it);
            return atlases_.front().get();
        }
    }
    // Keep a bounded number of atlases and of their pixels; cached layouts point into them,
    // so drop those too. Labels that grow and shrink go through many sizes: a low bound made
    // the signs' large atlas be baked again and again in one level.
    bool evicted = false;
    // Room is made before the new atlas is added, hence >= for the count. Its size is not known
    // yet, so the total may pass the byte limit once it is in. The two most recently used atlases
    // are kept even when they exceed that limit.
    while (atlases_.size() > 2 &&
           (atlases_.size() >= kMaxAtlases || atlasBytes_ > kMaxAtlasBytes)) {
        atlasBytes_ -= atlases_.back()->Bytes();
        atlases_.pop_back();
        evicted = true;
    }
    if (evicted) cache_.clear();
    auto a = std::make_unique<Atlas>();
    a->face = face;
    a->pixelSize = pixelSize;
    a->mipmapped = mipmapped;
    a->extended = extended;
    // The fallback face has its own list, grown as letters turn up, because baking its whole
    // character set would be far too large. The extended flag does not change what such an atlas
    // holds.
    const auto& cps = face == kFallbackFace ? fallbackCodepoints_
                      : extended            ? ExtendedCodepoints()
                                            : Codepoints();
    if (cps.empty()) return nullptr;
    // Small glyphs are rasterised at double width, which keeps them smoother at fractional x
    // positions. The cell width below allows for it.
    const unsigned oversample = pixelSize < 40 ? 2 : 1;
    // Mipmapped glyphs keep gaps wide enough that the smaller levels do not bleed into
    // their neighbours.
    const int padding = mipmapped ? 8 : 1;
    const float gap = static_cast<float>(padding) + 2.f;
    const float cellW =
        static_cast<float>(pixelSize) * 1.05f * static_cast<float>(oversample) + gap;
    const float cellH = static_cast<float>(pixelSize) * 1.25f + gap;
    const float area = static_cast<float>(cps.size()) * cellW * cellH * 1.25f;
    // A first guess from the estimated area, in powers of two. At 20 px without mipmaps a cell is
    // 45 x 28; the 216 base characters with a quarter to spare need 340200 texels, more than 512 x
    // 512, so the side becomes 1024.
    int side = 64;
    while (static_cast<float>(side * side) < area && side < 4096) side *= 2;
    std::vector<unsigned char> pixels;
    a->chars.assign(cps.size(), stbtt_packedchar{});
    // When the glyphs do not all fit, the side doubles and packing starts over on a cleared
    // bitmap. At 4096 the loop ends with whatever fitted.
    for (;;) {
        pixels.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, pixels.data(), side, side, 0, padding, nullptr)) return nullptr;
        stbtt_PackSetOversampling(&pc, oversample, 1);
        stbtt_pack_range range{};
        // The macro marks the size as pixels per em, matching Face::ScaleFor.
        range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
        range.array_of_unicode_codepoints = const_cast<int*>(cps.data());
        range.num_chars = static_cast<int>(cps.size());
        range.chardata_for_range = a->chars.data();
        int ok = stbtt_PackFontRanges(&pc, faces_[face]->data.data(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        if (ok || side >= 4096) break;
        side *= 2;
    }
    a->width = a->height = side;
    // The packer filled chars in the order of cps, so position i belongs to cps[i].
    for (size_t i = 0; i < cps.size(); ++i)
        a->index.emplace(static_cast<char32_t>(cps[i]), static_cast<int>(i));
    glGenTextures(1, &a->texture);
    glBindTexture(GL_TEXTURE_2D, a->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Glyph coverage goes into the red channel; the colour travels separately in each GlyphQuad.
    // The texture is still bound and the unpack alignment still 1 when this returns.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    if (mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        // Signs are mostly seen at a slant: sharper along the slant where the driver can.
        if (gl::HasExtension("GL_EXT_texture_filter_anisotropic") ||
            gl::HasExtension("GL_ARB_texture_filter_anisotropic"))
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8.f);
    } else {
        // Must be set: GL's default minifying filter expects mipmaps, and without them the texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Counted once the atlas is finished, so the early returns above leave the total untouched.
    atlasBytes_ += a->Bytes();
    atlases_.push_front(std::move(a));
    return atlases_.front().get();
}

// Registers a letter for the fallback face. Wrap calls this for a text's letters before Layout
// asks for any atlas, so several new letters in one text cost one bake, and no atlas pointer is
// held while atlases are erased here.
void Fonts::UseFallback(char32_t cp) {
    const int c = static_cast<int>(cp);
    auto at = std::lower_bound(fallbackCodepoints_.begin(), fallbackCodepoints_.end(), c);
    // A known letter returns early; otherwise every repeat would throw away the fallback atlases
    // and all layouts. Inserting at the lower bound keeps the list sorted for this search.
    if (at != fallbackCodepoints_.end() && *at == c) return;
    fallbackCodepoints_.insert(at, c);
    // A new letter: the fallback atlases are made again with it, and the layouts that point
    // into them go.
    for (auto it = atlases_.begin(); it != atlases_.end();) {
        if ((*it)->face == kFallbackFace) {
            atlasBytes_ -= (*it)->Bytes();
            it = atlases_.erase(it);
        } else {
            ++it;
        }
    }
    cache_.clear();
}

float Fonts::Kern(int face, char32_t a, char32_t b, float scale) const {
    // Control characters have no kerning; this covers the line breaks that Wrap keeps in its glyph
    // list.
    if (a < 32 || b < 32) return 0.f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(
               &faces_[face]->info, static_cast<int>(a), static_cast<int>(b))) *
           scale;
}

// Width of a text on a single line in the sans face, without wrapping or face substitution. The
// size is rounded to whole pixels, at least 1, as Layout does. Gives 0 before the fonts are
// loaded.
float Fonts::MeasureLine(const std::string& utf8, float pixelSize, bool bold) {
    if (!faces_[0]) return 0.f;
    const int f = bold ? 1 : 0;
    const float scale = faces_[f]->ScaleFor(std::max(1.f, std::round(pixelSize)));
    float w = 0;
    char32_t prev = 0;
    for (char32_t cp : DecodeUtf8(utf8)) {
        w += static_cast<float>(faces_[f]->Advance(cp)) * scale +
             (prev ? Kern(f, prev, cp, scale) : 0.f);
        prev = cp;
    }
    return w;
}

// Splits the runs into glyphs and lines and returns the height of all lines. Each Line is a
// half-open range of indices into glyphs. Both lists are cleared first, so Layout can call this
// again at a smaller size; widest must not be null.
float Fonts::Wrap(const UiText& text, float pixelSize, std::vector<Glyph>& glyphs,
                  std::vector<Line>& lines, float* widest) {
    glyphs.clear();
    lines.clear();
    for (const TextRun& run : text.runs) {
        const int family = FaceOf(text.family, run.bold);
        for (char32_t cp : DecodeUtf8(run.text)) {
            if (cp == U'\r') continue;
            // The serif faces lack some symbols (stars, hearts, arrows): those come from the
            // sans face of the same weight.
            int f = family;
            if (f >= 2 && cp > U' ' && !faces_[f]->Has(cp)) f -= 2;
            // The fallback face is used just for characters above 0x2FFF that the chosen face
            // lacks and the fallback really has.
            if (cp > 0x2FFF && faces_[kFallbackFace] && !faces_[f]->Has(cp) &&
                faces_[kFallbackFace]->Has(cp)) {
                f = kFallbackFace;
                UseFallback(cp);
            }
            const float scale = faces_[f]->ScaleFor(pixelSize);
            // A line break stays in the list as a marker with no width.
            float adv = cp == U'\n' ? 0.f : static_cast<float>(faces_[f]->Advance(cp)) * scale;
            glyphs.push_back({adv, f, cp, run.color, nullptr, nullptr});
        }
    }
    // Kerning between neighbours of the same face.
    for (size_t i = 1; i < glyphs.size(); ++i)
        if (glyphs[i].face == glyphs[i - 1].face)
            glyphs[i - 1].advance += Kern(glyphs[i].face, glyphs[i - 1].cp, glyphs[i].cp,
                                          faces_[glyphs[i].face]->ScaleFor(pixelSize));

    const float maxWidth = text.rect.w;
    size_t start = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    *widest = 0;
    // Closes the line at end and starts the next one at next. Trailing spaces are left out of the
    // range and the width, since they would push centred and right-aligned lines off their place.
    auto endLine = [&](size_t end, size_t next) {
        float w = 0;
        size_t e = end;
        while (e > start && (glyphs[e - 1].cp == U' ' || glyphs[e - 1].cp == U'\n')) --e;
        for (size_t k = start; k < e; ++k) w += glyphs[k].advance;
        lines.push_back({start, e, w});
        *widest = std::max(*widest, w);
        start = next;
        width = 0;
        lastSpace = SIZE_MAX;
    };
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        // An empty line is recorded too, so two breaks in a row leave a visible gap.
        if (g.cp == U'\n') {
            endLine(i, i + 1);
            continue;
        }
        // A space may hang over the edge, and half a pixel of excess is forgiven: at a width of
        // 100, a line reaching 100.4 stays and one reaching 101 breaks. i > start leaves at least
        // one glyph on each wrapped line, even if it is wider than the box.
        if (text.wrap && g.cp != U' ' && width + g.advance > maxWidth + 0.5f && i > start) {
            // Break at the last space and drop it, or in mid-word if the line has none. With "ab
            // cd", 10 per glyph and room for 40, the d would reach 50: the line ends as "ab", c
            // moves down with width 10, and d brings it to 20.
            if (lastSpace != SIZE_MAX && lastSpace >= start) {
                size_t next = lastSpace + 1;
                endLine(lastSpace, next);
                // Re-measure what moved to the new line (up to this glyph).
                width = 0;
                for (size_t k = start; k < i; ++k) width += glyphs[k].advance;
            } else {
                endLine(i, i);
            }
        }
        if (g.cp == U' ') lastSpace = i;
        width += g.advance;
    }
    // Closes the last line unconditionally, so even an empty text yields one line.
    endLine(glyphs.size(), glyphs.size());
    // Lines sit lineSpacing x the size apart, as the UI model measures them.
    return pixelSize * text.lineSpacing * static_cast<float>(lines.size());
}

// Holds every input that shapes the quads except rect.x and rect.y, which Layout adds afterwards.
// A new UiText field that affects the layout must be added here, or stale quads would be reused.
// Rounding merges tiny differences: widths 100.01 and 100.04 share a key.
std::string Fonts::CacheKey(const UiText& t, bool mipmapped) const {
    std::string key;
    key.reserve(64);
    char buf[160];
    snprintf(buf, sizeof buf, "%.1f|%.1f|%.2f|%d%d%d%d%d%d|%.1f|%.2f|", t.rect.w, t.rect.h,
             t.pixelSize, t.alignX, t.alignY, t.wrap ? 1 : 0, t.bestFit ? 1 : 0, mipmapped ? 1 : 0,
             t.family, t.minPixelSize, t.lineSpacing);
    key += buf;
    for (const auto& r : t.runs) {
        snprintf(buf, sizeof buf, "%d:%.3f,%.3f,%.3f,%.3f:", r.bold ? 1 : 0, r.color.x, r.color.y,
                 r.color.z, r.color.w);
        key += buf;
        key += r.text;
        // A separator after each run keeps its text apart from the next run's header.
        key += '\x1f';
    }
    return key;
}

// Appends to out without clearing it. Coordinates have y pointing up, with rect.x and rect.y at
// the lower left corner.
void Fonts::Layout(const UiText& text, std::vector<GlyphQuad>* out, bool mipmapped) {
    if (!faces_[0] || text.runs.empty() || text.pixelSize <= 0.f) return;
    std::string key = CacheKey(text, mipmapped);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        CachedLayout layout;
        std::vector<Glyph> glyphs;
        std::vector<Line> lines;
        float widest = 0;
        // Whole pixel sizes let texts of nearly equal size share an atlas.
        int px = std::clamp(static_cast<int>(std::lround(text.pixelSize)), 1, 512);
        float height = Wrap(text, static_cast<float>(px), glyphs, lines, &widest);
        if (text.bestFit) {
            // Shrinks by one pixel and wraps again until the text fits both ways. At the minimum
            // size it stops, even if the text still overflows.
            const int minPx = std::max(1, static_cast<int>(std::lround(text.minPixelSize)));
            while (px > minPx && (height > text.rect.h + 0.5f || widest > text.rect.w + 0.5f)) {
                --px;
                height = Wrap(text, static_cast<float>(px), glyphs, lines, &widest);
            }
        }
        // The regular face of the family sets the line metrics for bold runs as well, so mixed
        // runs share one baseline.
        const Face& f0 = *faces_[FaceOf(text.family, false)];
        const float scale = f0.ScaleFor(static_cast<float>(px));
        const float lineHeight = lines.empty() ? 0.f : height / static_cast<float>(lines.size());
        const float ascent = static_cast<float>(f0.ascent) * scale;
        const float textHeight = static_cast<float>(f0.ascent - f0.descent) * scale;
        // The upper edge of the text block. In a box 100 high with 40 of text it is 100 for alignY
        // 2, 70 for 1 and 40 otherwise.
        float top = text.alignY == 2   ? text.rect.h
                    : text.alignY == 1 ? (text.rect.h + height) * 0.5f
                                       : height;
        // Centre the glyphs within each line's box.
        float baseline = top - ascent - (lineHeight - textHeight) * 0.5f;
        // Letters beyond the base set (other languages) come from the larger atlas.
        const bool extended = std::any_of(glyphs.begin(), glyphs.end(), [](const Glyph& g) {
            // One flag for the whole text: a single such letter, a fallback one included, makes
            // all its faces use the extended set.
            return g.cp >= 0x100 && !InBaseSet(g.cp);
        });
        Atlas* atlas[kFaces] = {};
        for (const Line& line : lines) {
            float x = text.alignX == 0   ? 0.f
                      : text.alignX == 1 ? (text.rect.w - line.width) * 0.5f
                                         : text.rect.w - line.width;
            // Lines start on a whole pixel; the advances after that keep their fractions.
            x = std::round(x);
            for (size_t k = line.begin; k < line.end; ++k) {
                const Glyph& g = glyphs[k];
                if (!atlas[g.face]) atlas[g.face] = AtlasFor(g.face, px, mipmapped, extended);
                Atlas* a = atlas[g.face];
                if (!a) break;
                if (g.cp != U' ') {
                    if (const stbtt_packedchar* pc = a->Find(g.cp)) {
                        float qx = x, qy = 0;
                        stbtt_aligned_quad q;
                        // The position stb advances in qx is thrown away, because g.advance below
                        // already includes kerning.
                        stbtt_GetPackedQuad(a->chars.data(), a->width, a->height,
                                            static_cast<int>(pc - a->chars.data()), &qx, &qy, &q,
                                            0);
                        GlyphQuad gq;
                        // stb's y points down, so the corners and the texture's t swap. With the
                        // baseline at 50, y0 = -12 and y1 = 3, the quad runs from 47 up to 62.
                        gq.p0 = {q.x0, std::round(baseline) - q.y1};
                        gq.p1 = {q.x1, std::round(baseline) - q.y0};
                        gq.uv0 = {q.s0, q.t1};
                        gq.uv1 = {q.s1, q.t0};
                        gq.color = g.color;
                        gq.texture = a->texture;
                        layout.quads.push_back(gq);
                    }
                }
                x += g.advance;
            }
            baseline -= lineHeight;
        }
        // Stored after the atlases are fetched, since Wrap and AtlasFor may clear the cache. That
        // would invalidate the earlier iterator, so it is replaced here.
        it = cache_.emplace(std::move(key), std::move(layout)).first;
    }
    it->second.lastUsed = frame_;
    const glm::vec2 origin(text.rect.x, text.rect.y);
    // Each quad is copied before it is shifted, so the cached one stays relative to the text's
    // corner.
    for (GlyphQuad q : it->second.quads) {
        q.p0 += origin;
        q.p1 += origin;
        out->push_back(q);
    }
}

// Meant to run once a frame. Every 60th frame it drops layouts unused for more than 120: one last
// used at frame 10 survives the sweep at 120 and goes at 180. Atlases are not touched here.
void Fonts::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > 120)
            it = cache_.erase(it);
        else
            ++it;
    }
}

}  // namespace app
