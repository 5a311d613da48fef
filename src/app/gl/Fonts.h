#pragma once
// Text drawing support: the DejaVu Sans faces (regular and bold) read with stb_truetype,
// glyph atlases baked on demand for each pixel size in use, and the layout of rich text
// (colour runs, word wrap, alignment, best fit) into glyph quads.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/gl/FrameData.h"
#include "app/gl/Gl.h"

namespace app {

struct GlyphQuad {
    glm::vec2 p0, p1;    // screen pixels, y up (p0 bottom-left)
    glm::vec2 uv0, uv1;  // atlas coordinates of p0 and p1
    glm::vec4 color;
    GLuint texture;
};

// Decodes UTF-8; broken bytes come out as U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Reads the faces from `folder`: DejaVu Sans and DejaVu Serif, regular and bold.
    bool Load(const std::string& folder, std::string* error);
    // Lays the text out in its rectangle; quads are appended to `out`. Layouts are cached
    // while the same text keeps being drawn. `mipmapped` glyphs come from atlases with
    // mipmaps and wider gaps between glyphs, for text seen smaller than it was baked (text
    // in the 3D world).
    void Layout(const UiText& text, std::vector<GlyphQuad>* out, bool mipmapped = false);
    // The width in pixels of one line of text at a size (no wrapping).
    float MeasureLine(const std::string& utf8, float pixelSize, bool bold);
    // Forgets layouts not used for a while; call once a frame.
    void EndFrame();
    int AtlasCount() const;

private:
    struct Face;
    struct Atlas;
    // Sans, sans bold, serif, serif bold, then the fallback for letters none of them has
    // (Chinese, Japanese, Korean), when the system has it.
    static constexpr int kFaces = 5;
    static constexpr int kFallbackFace = 4;
    static int FaceOf(int family, bool bold) { return (family == 1 ? 2 : 0) + (bold ? 1 : 0); }
    struct Glyph {
        float advance;
        int face;  // see kFaces
        char32_t cp;
        glm::vec4 color;
        const void* packed;  // stbtt_packedchar in the atlas
        Atlas* atlas;
    };
    struct Line {
        size_t begin, end;
        float width;
    };
    Atlas* AtlasFor(int face, int pixelSize, bool mipmapped, bool extended);
    float Kern(int face, char32_t a, char32_t b, float scale) const;
    // Adds a letter to the fallback face's set.
    void UseFallback(char32_t cp);
    // Wraps into lines at `pixelSize`; returns the total height.
    float Wrap(const UiText& text, float pixelSize, std::vector<Glyph>& glyphs,
               std::vector<Line>& lines, float* widest);
    std::string CacheKey(const UiText& text, bool mipmapped) const;

    std::unique_ptr<Face> faces_[kFaces];
    std::list<std::unique_ptr<Atlas>> atlases_;  // most recently used first
    static constexpr size_t kMaxAtlases = 64;
    static constexpr size_t kMaxAtlasBytes = size_t{48} << 20;
    size_t atlasBytes_ = 0;  // of all atlases' textures
    struct CachedLayout {
        std::vector<GlyphQuad> quads;  // relative to the rectangle's bottom-left
        int64_t lastUsed;
    };
    std::unordered_map<std::string, CachedLayout> cache_;
    // The letters the fallback face has been asked for; its atlases hold exactly these.
    std::vector<int> fallbackCodepoints_;
    int64_t frame_ = 0;
};

}  // namespace app
