#pragma once
// Draws the UI over the 3D frame in draw order: images (colour, rounded corners, outlines,
// fill amount by every fill method, rotation) and text, with rectangular clipping.
#include <string>
#include <vector>

#include "app/gl/Fonts.h"
#include "app/gl/FrameData.h"
#include "app/gl/Gl.h"
#include "app/gl/ModelImageRenderer.h"

namespace app {

// The image's filled part as a triangle list in its own space (tests and the renderer share
// it). Empty when nothing is filled.
std::vector<glm::vec2> FillTriangles(const UiImage& image);
// The same, appended to `triangles`.
void FillTriangles(const UiImage& image, std::vector<glm::vec2>* triangles);

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Create(std::string* error);
    void Draw(const UiDrawList& list, Fonts& fonts, int width, int height);
    int LastBatchCount() const { return batches_; }
    int VariantsBuilt() const { return programs_.Built(); }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;  // pixels from the image centre (before rotation)
        glm::vec4 shape;  // half width, half height, corner radius, outline (-1: text)
    };
    void AddImage(const UiImage& image);
    void AddGlyphs(const std::vector<GlyphQuad>& quads, const glm::mat3& toScreen,
                   const glm::vec2& offset, const glm::vec4* tint);
    void AddText(const UiText& text, Fonts& fonts);
    void Flush();
    // Text (0) or an image shape (1 + UiShape): each is its own shader variant; a change of
    // kind ends the batch.
    static constexpr int kKinds = 5;
    const gl::Program* Program(int kind, std::string* error);
    void SetKind(int kind);
    void SetClip(const UiRect& clip);

    gl::ProgramVariants programs_;
    int kind_ = 0;
    unsigned ready_ = 0;  // kinds whose uniforms are set this frame
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<glm::vec2> fill_;
    UiText scaled_;
    GLuint texture_ = 0;
    UiRect clip_{0, 0, -1, -1};
    int width_ = 0, height_ = 0;
    int batches_ = 0;
    ModelImageRenderer models_;  // pictures of looks (ModelImage)
};

}  // namespace app
