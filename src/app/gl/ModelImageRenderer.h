#pragma once
// Draws the models of ModelImage items into their UI rectangles, in the UI's draw order: each
// look is turned as asked, fitted into its rectangle (less the padding), drawn with its own
// depth inside the rectangle and lit by a fixed key light, like a shop picture.
#include <string>

#include "app/gl/FrameData.h"
#include "app/gl/Gl.h"
#include "app/gl/SceneRenderer.h"

namespace app {

class ModelImageRenderer {
public:
    ModelImageRenderer() = default;
    ~ModelImageRenderer();
    ModelImageRenderer(const ModelImageRenderer&) = delete;
    ModelImageRenderer& operator=(const ModelImageRenderer&) = delete;

    bool Create(std::string* error);
    // Before the first picture of a frame.
    void BeginFrame() {
        depthCleared_ = false;
        picture_ = 0;
    }
    // Draws one model; `clip` (w < 0: none) limits it like the UI's masks. Leaves the depth
    // test off and the scissor test as it found it set to `clip`; the caller puts back its
    // program, vertex array and viewport.
    void Draw(const UiModel& model, const UiRect& clip, int width, int height);

private:
    gl::Program program_;
    MeshLibrary meshes_;
    GLuint vao_[static_cast<int>(Shape::Count)] = {};
    bool depthCleared_ = false;
    int picture_ = 0;  // pictures drawn this frame
    static constexpr int kDepthSlices = 256;
};

// The part's matrix to the picture's clip space and to its (turned, fitted) view space, for
// a viewport of `viewW` x `viewH` pixels; false when the model has no size. (Tests use it.)
struct ModelFit {
    glm::mat4 toNdc{1};
    glm::mat4 toView{1};
};
bool FitModel(const UiModel& model, float viewW, float viewH, std::vector<ModelFit>* parts);

}  // namespace app
