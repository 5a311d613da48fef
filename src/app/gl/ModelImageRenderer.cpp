/*
 * Draws posed 3D looks into UI rectangles. Draw works out the pixel rectangle and its overlap with
 * mask and screen, asks FitModel for two matrices per part, then draws the parts through vertex
 * arrays that Create has tied to the shape buffers. Pictures of one frame are kept apart by depth
 * alone: the first one drawn clears the depth buffer, and each takes the next slice of the depth
 * range. Create has to succeed before Draw, and BeginFrame has to reset the slice counter before a
 * frame's first picture.
 */
#include "app/gl/ModelImageRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace app {

namespace {

const char* kModelVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uToNdc;
uniform mat4 uToView;
out vec3 vView;
void main() {
    vView = (uToView * vec4(aPos, 1.0)).xyz;
    gl_Position = uToNdc * vec4(aPos, 1.0);
}
)";

// Flat faces like the world's meshes, lit by a key light from the upper left and a little
// fill from below, so a dark gun still reads on a dark card.
const char* kModelFs = R"(
in vec3 vView;
uniform vec4 uColor;
uniform vec4 uTint;
uniform float uUnlit;
out vec4 fragColor;
void main() {
    vec3 n = normalize(cross(dFdx(vView), dFdy(vView)));
    if (n.z > 0.0) n = -n;  // the side we see faces the viewer (-z)
    vec3 key = normalize(vec3(-0.45, 0.7, -0.55));
    vec3 fill = normalize(vec3(0.5, -0.35, -0.8));
    float light = 0.38 + 0.62 * max(dot(n, key), 0.0) + 0.18 * max(dot(n, fill), 0.0);
    vec3 rgb = uUnlit > 0.5 ? uColor.rgb : uColor.rgb * light;
    fragColor = vec4(rgb * uTint.rgb, uColor.a * uTint.a);
}
)";

// Turned about its up axis, then tipped towards the viewer.
glm::mat4 Turn(float yaw, float pitch) {
    // The right-hand factor acts first, so the tip is about the screen's own x axis whatever the
    // yaw.
    return glm::rotate(glm::mat4(1.f), glm::radians(-pitch), glm::vec3(1, 0, 0)) *
           glm::rotate(glm::mat4(1.f), glm::radians(yaw), glm::vec3(0, 1, 0));
}

// The box around the turned look.
void Bounds(const platform::LookModel& look, const glm::mat4& turn, glm::vec3* lo, glm::vec3* hi) {
    *lo = glm::vec3(1e30f);
    *hi = glm::vec3(-1e30f);
    for (const platform::LookPart& p : look.parts) {
        const glm::vec3 h = platform::LookModel::HalfExtents(p.mesh);
        const glm::mat4 m = turn * p.model;
        // The bits of c pick the signs of a corner: c = 5 gives +x, -y, +z. All eight are needed,
        // since after a turn any of them can be the outermost.
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 q(m * glm::vec4((c & 1) ? h.x : -h.x, (c & 2) ? h.y : -h.y,
                                            (c & 4) ? h.z : -h.z, 1.f));
            *lo = glm::min(*lo, q);
            *hi = glm::max(*hi, q);
        }
    }
}

}  // namespace

bool FitModel(const UiModel& model, float viewW, float viewH, std::vector<ModelFit>* out) {
    out->clear();
    if (!model.look || viewW <= 0.f || viewH <= 0.f) return false;
    const glm::mat4 turn = Turn(model.yaw, model.pitch);
    glm::vec3 lo, hi, fitLo, fitHi;
    Bounds(*model.look, turn, &lo, &hi);
    // The size comes from the side view it is fitted at, so a turning picture keeps its size.
    Bounds(*model.look, Turn(model.fitYaw, model.pitch), &fitLo, &fitHi);
    const glm::vec3 fit = fitHi - fitLo;
    // A look without parts leaves lo at 1e30 and hi at -1e30, so both extents come out negative
    // and the model counts as having no size. One extent may be flat; the other then sets the
    // scale.
    if (!(fit.x > 1e-6f) && !(fit.y > 1e-6f)) return false;
    const float pad = std::clamp(model.padding, 0.f, 0.45f);
    const float availW = viewW * (1.f - 2.f * pad), availH = viewH * (1.f - 2.f * pad);
    const float s =
        std::min(fit.x > 1e-6f ? availW / fit.x : 1e30f, fit.y > 1e-6f ? availH / fit.y : 1e30f);
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Here s is pixels per model unit, and clip space is 2 wide. With a 200 x 100 view, padding
    // 0.1 and a fitted size of 4 x 1, s is min(160 / 4, 80 / 1) = 40, so a unit takes 0.4 of clip
    // space and the look 1.6 of the 2. Depth is squeezed to -0.9..0.9 from the box at the current
    // turn, so no yaw pushes a part through the near or far plane.
    const glm::mat4 toNdc =
        glm::scale(glm::mat4(1.f), glm::vec3(2.f * s / viewW, 2.f * s / viewH,
                                             1.8f / std::max(hi.z - lo.z, 1e-4f))) *
        glm::translate(glm::mat4(1.f), -centre);
    for (const platform::LookPart& p : model.look->parts) {
        ModelFit f;
        f.toView = turn * p.model;
        f.toNdc = toNdc * f.toView;
        out->push_back(f);
    }
    return true;
}

ModelImageRenderer::~ModelImageRenderer() {
    if (vao_[0]) glDeleteVertexArrays(static_cast<GLsizei>(Shape::Count), vao_);
}

bool ModelImageRenderer::Create(std::string* error) {
    if (!program_.Build("model image", kModelVs, kModelFs, error)) return false;
    meshes_.Create();
    glGenVertexArrays(static_cast<GLsizei>(Shape::Count), vao_);
    for (int i = 0; i < static_cast<int>(Shape::Count); ++i) {
        glBindVertexArray(vao_[i]);
        glBindBuffer(GL_ARRAY_BUFFER, meshes_.Vertices(static_cast<Shape>(i)));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        // The vertex array records this index buffer binding, so it has to be made while the array
        // is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshes_.Indices(static_cast<Shape>(i)));
    }
    glBindVertexArray(0);
    return true;
}

void ModelImageRenderer::Draw(const UiModel& model, const UiRect& clip, int width, int height) {
    if (!model.look || model.color.w <= 0.f) return;
    // The rectangle on screen (its bounding box when the UI turns it).
    glm::vec2 lo(1e30f), hi(-1e30f);
    const UiRect& r = model.rect;
    for (glm::vec2 c : {glm::vec2(r.x, r.y), glm::vec2(r.x + r.w, r.y), glm::vec2(r.x, r.y + r.h),
                        glm::vec2(r.x + r.w, r.y + r.h)}) {
        const glm::vec2 p(model.toScreen * glm::vec3(c, 1.f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Rounded outwards: 10.4 to 20.2 becomes pixels 10 to 21. The y goes to GL unflipped, so
    // toScreen has to count pixels from the bottom.
    const int vx = static_cast<int>(std::floor(lo.x)), vy = static_cast<int>(std::floor(lo.y));
    const int vw = static_cast<int>(std::ceil(hi.x)) - vx,
              vh = static_cast<int>(std::ceil(hi.y)) - vy;
    if (vw <= 0 || vh <= 0) return;
    // Drawn only where the rectangle, the mask and the screen overlap.
    int sx0 = std::max(vx, 0), sy0 = std::max(vy, 0);
    int sx1 = std::min(vx + vw, width), sy1 = std::min(vy + vh, height);
    if (clip.w >= 0) {
        sx0 = std::max(sx0, static_cast<int>(std::floor(clip.x)));
        sy0 = std::max(sy0, static_cast<int>(std::floor(clip.y)));
        sx1 = std::min(sx1, static_cast<int>(std::ceil(clip.x + clip.w)));
        sy1 = std::min(sy1, static_cast<int>(std::ceil(clip.y + clip.h)));
    }
    if (sx1 <= sx0 || sy1 <= sy0) return;
    std::vector<ModelFit> parts;
    if (!FitModel(model, static_cast<float>(vw), static_cast<float>(vh), &parts)) return;

    // glClear obeys the depth mask, so writes go on before it.
    glDepthMask(GL_TRUE);
    if (!depthCleared_) {
        // The world's depth is of no use to the UI: cleared once a frame, and each picture
        // then keeps to its own slice of the range, later ones in front.
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_DEPTH_BUFFER_BIT);
        depthCleared_ = true;
    }
    // Picture 0 gets depths 255/256 to 1, picture 1 gets 254/256 to 255/256, and so on towards the
    // eye.
    const double slice = 1.0 / kDepthSlices, far = 1.0 - slice * (picture_ % kDepthSlices);
    ++picture_;
    gl::DepthRange(far - slice, far);
    // The viewport is the whole rectangle, even where it runs off screen; only the scissor
    // shrinks, so a mask cuts the picture and does not rescale it.
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(sx0, sy0, sx1 - sx0, sy1 - sy0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    program_.Use();
    glUniform4fv(program_.Uniform("uTint"), 1, glm::value_ptr(model.color));
    const GLint toNdc = program_.Uniform("uToNdc"), toView = program_.Uniform("uToView");
    const GLint color = program_.Uniform("uColor"), unlit = program_.Uniform("uUnlit");
    // FitModel pushes one entry per part in order, so i indexes both lists.
    for (size_t i = 0; i < parts.size(); ++i) {
        const platform::LookPart& p = model.look->parts[i];
        const Shape shape = ToShape(p.mesh);
        const platform::Color& c = p.material.color;
        glUniformMatrix4fv(toNdc, 1, GL_FALSE, glm::value_ptr(parts[i].toNdc));
        glUniformMatrix4fv(toView, 1, GL_FALSE, glm::value_ptr(parts[i].toView));
        glUniform4f(color, c.r, c.g, c.b, c.a);
        glUniform1f(unlit, p.material.unlit ? 1.f : 0.f);
        glBindVertexArray(vao_[static_cast<int>(shape)]);
        glDrawElements(GL_TRIANGLES, meshes_.IndexCount(shape), GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_DEPTH_TEST);
    gl::DepthRange(0.0, 1.0);
    glViewport(0, 0, width, height);
    if (clip.w < 0) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        const int x0 = static_cast<int>(std::floor(clip.x)),
                  y0 = static_cast<int>(std::floor(clip.y));
        // GL rejects a negative scissor size, hence the floor at zero.
        glScissor(x0, y0, std::max(0, static_cast<int>(std::ceil(clip.x + clip.w)) - x0),
                  std::max(0, static_cast<int>(std::ceil(clip.y + clip.h)) - y0));
    }
}

}  // namespace app
