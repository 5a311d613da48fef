/*
 * Turns a UiDrawList into as few draw calls as its order allows. Images and glyphs become
 * triangles in screen pixels, gathered in vertices_ until the shader kind, the glyph texture or
 * the clip rectangle changes, or a model picture comes up; then Flush uploads and draws the batch.
 * Whatever changes such state must therefore flush first, while the old values still stand. Create
 * must have succeeded before Draw, and Draw resets the remembered state at its start because other
 * renderers may have used the GL context in between.
 */
#include "app/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace app {

namespace {

// Positions arrive in framebuffer pixels with the origin at the bottom left and are mapped to clip
// space here: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5. The attribute
// locations must match those Create sets up.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Images are a rounded-rectangle distance field, so edges stay smooth at any size. The shader
// is compiled once for text (UI_KIND 0) and once for each image shape (1 rounded rectangle,
// 2 diamond, 3 heart, 4 star): a software rasterizer runs both sides of every branch, so one
// shader for all of them would cost every pixel of every image all four shapes.
const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
#if UI_KIND == 0
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
#else
    vec2 halfSize = vShape.xy;
    float d;
#if UI_KIND == 1
    float r = min(vShape.z, min(halfSize.x, halfSize.y));
    vec2 q = abs(vLocal) - (halfSize - vec2(r));
    d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
#else
    // Icons in a unit box scaled to the short side (distances back in pixels).
    float unit = min(halfSize.x, halfSize.y) * 2.0;
    vec2 p = vLocal / unit;
#if UI_KIND == 2
    d = (abs(p.x) + abs(p.y) - 0.5) * 0.7071 * unit;
#elif UI_KIND == 3
    p.y += 0.45;
    p *= 1.25;
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) d = length(p - vec2(0.25, 0.75)) - 0.35355;
    else d = sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)),
                      dot(p - 0.5 * max(p.x + p.y, 0.0), p - 0.5 * max(p.x + p.y, 0.0)))) *
             sign(p.x - p.y);
    d *= unit / 1.25;
#else
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.y -= 0.04;
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= 0.5;
    vec2 ba = 0.45 * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, 0.5);
    d = length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y) * unit;
#endif
#endif
    float a = clamp(0.5 - d, 0.0, 1.0);
    if (vShape.w > 0.0) a *= clamp(0.5 + d + vShape.w, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * a);
#endif
}
)";

constexpr float kPi = 3.14159265358979f;

// Where a ray from `o` (inside or on the edge of the rectangle) leaves it.
glm::vec2 Exit(const UiRect& r, glm::vec2 o, glm::vec2 d) {
    // Each axis offers the distance to the side the ray heads for, and the nearest one wins. A
    // component within 1e-6 of zero is left out, since such a ray runs along that axis's sides and
    // the division would blow up.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.x + r.w - o.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - o.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.y + r.h - o.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - o.y) / d.y);
    // With no direction at all t is still 1e30, and rounding at an edge can make it slightly
    // negative. Both fall back to `o`, which yields a triangle without area instead of a far-off
    // point.
    if (t > 1e29f || t < 0) t = 0;
    return o + d * t;
}

}  // namespace

std::vector<glm::vec2> FillTriangles(const UiImage& img) {
    std::vector<glm::vec2> out;
    FillTriangles(img, &out);
    return out;
}

// Appends and does not clear, so a caller reusing a buffer clears it first. An image that is not
// `filled` ignores its fillAmount and is covered whole.
void FillTriangles(const UiImage& img, std::vector<glm::vec2>* triangles) {
    std::vector<glm::vec2>& out = *triangles;
    const UiRect& r = img.rect;
    if (r.w <= 0 || r.h <= 0) return;
    float amount = img.filled ? std::clamp(img.fillAmount, 0.f, 1.f) : 1.f;
    if (amount <= 0.f) return;
    auto quad = [&](float x0, float y0, float x1, float y1) {
        out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
    };
    // A full amount takes this path for the radial methods too, so the fan below deals with
    // amounts strictly between 0 and 1.
    if (!img.filled || amount >= 1.f || img.fillMethod == FillMethod::Horizontal ||
        img.fillMethod == FillMethod::Vertical) {
        float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
        if (img.filled && amount < 1.f) {
            if (img.fillMethod == FillMethod::Horizontal) {
                // Origin 1 keeps the right end, other values the left: with a width of 200 and an
                // amount of 0.25, origin 1 moves x0 to 50 before the right edge.
                if (img.fillOrigin == 1)
                    x0 = x1 - r.w * amount;
                else
                    x1 = x0 + r.w * amount;
            } else {
                // The y axis points up, so origin 1 fills downwards from the top edge.
                if (img.fillOrigin == 1)
                    y0 = y1 - r.h * amount;
                else
                    y1 = y0 + r.h * amount;
            }
        }
        quad(x0, y0, x1, y1);
        return;
    }
    // Radial fills: a fan from the origin point, sweeping from the start direction.
    const glm::vec2 c(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    glm::vec2 o = c;
    float startDeg = 0, sweepDeg = 360;
    // Clamped because it indexes the four-entry tables below. Angles are in degrees,
    // counter-clockwise from the right, hence the negative `dir` for a clockwise fill.
    const int origin = std::clamp(img.fillOrigin, 0, 3);
    const float dir = img.fillClockwise ? -1.f : 1.f;
    if (img.fillMethod == FillMethod::Radial360) {
        // Origin 0, clockwise, at 0.25 sweeps from -90 (down) to -180 (left), which fills the
        // bottom-left quarter.
        const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        startDeg = starts[origin];
        sweepDeg = 360;
    } else if (img.fillMethod == FillMethod::Radial180) {
        const glm::vec2 mids[4] = {{c.x, r.y}, {r.x, c.y}, {c.x, r.y + r.h}, {r.x + r.w, c.y}};
        const float inward[4] = {90, 0, -90, 180};  // bottom, left, top, right
        o = mids[origin];
        // The half turn starts a right angle before the inward direction, so half the amount ends
        // exactly on it. From the bottom, clockwise, it starts at 90 + 90 = 180 (left) and at 0.5
        // has reached 90 (up).
        startDeg = inward[origin] - dir * 90.f;
        sweepDeg = 180;
    } else {
        const glm::vec2 corners[4] = {
            {r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
        const float diag[4] = {45, -45, -135,
                               135};  // bottom-left, top-left, top-right, bottom-right
        o = corners[origin];
        // The quarter turn is centred on the corner's inward diagonal and so runs from one
        // adjoining edge to the other: bottom-left, clockwise, goes from 90 down to 0.
        startDeg = diag[origin] - dir * 45.f;
        sweepDeg = 90;
    }
    const float total = sweepDeg * amount;
    // Sample the sweep at its ends and at every corner it passes, so edges stay straight.
    std::vector<float> steps = {0.f, total};
    const glm::vec2 rc[4] = {
        {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    for (const auto& k : rc) {
        glm::vec2 v = k - o;
        // For the corner fills one of these corners is the origin itself, which has no direction
        // to measure.
        if (glm::length(v) < 1e-4f) continue;
        float a = std::atan2(v.y, v.x) * 180.f / kPi;
        // The angle from the start, counted in the direction of the sweep and wrapped into 0 to
        // 360. With a start of -90 clockwise, a corner at 135 gives -225, which wraps to 135.
        float rel = (a - startDeg) * dir;
        rel = std::fmod(rel, 360.f);
        if (rel < 0) rel += 360.f;
        // Corners beyond the filled part are dropped, and so are those nearly on either end, which
        // would add a sliver beside a step already in the list.
        if (rel > 1e-3f && rel < total - 1e-3f) steps.push_back(rel);
    }
    // The corners were added in rectangle order; the fan needs them in sweep order or its
    // triangles would overlap.
    std::sort(steps.begin(), steps.end());
    glm::vec2 prev{0};
    // Each step after the first closes a triangle with the one before it. Their winding follows
    // the fill direction, which is why Draw turns face culling off.
    for (size_t i = 0; i < steps.size(); ++i) {
        float a = (startDeg + dir * steps[i]) * kPi / 180.f;
        glm::vec2 p = Exit(r, o, {std::cos(a), std::sin(a)});
        if (i > 0) out.insert(out.end(), {o, prev, p});
        prev = p;
    }
}

UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

// Builds every variant at once, so that a shader error is reported here; Flush later asks for the
// same programs without passing an error string on.
bool UiRenderer::Create(std::string* error) {
    programs_.Set("ui", kUiVs, kUiFs);
    for (int kind = 0; kind < kKinds; ++kind)
        if (!Program(kind, error)) return false;
    if (!models_.Create(error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers vbo_ as the source of these attributes, so drawing later needs
    // just the array bound. A changed Vertex needs the matching change here and in the vertex
    // shader's inputs.
    auto attr = [](GLuint loc, GLint n, size_t off) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(off));
    };
    attr(0, 2, offsetof(Vertex, position));
    attr(1, 2, offsetof(Vertex, uv));
    attr(2, 4, offsetof(Vertex, color));
    attr(3, 2, offsetof(Vertex, local));
    attr(4, 4, offsetof(Vertex, shape));
    glBindVertexArray(0);
    return true;
}

namespace {

// Pixels per own unit of a UI matrix (the UI scales uniformly).
float ScaleOf(const glm::mat3& m) {
    // The length of the first column is the scale whatever the rotation: (1.2, 1.6) gives 2. A
    // collapsed matrix yields 1, because AddText divides by the result.
    const float s = glm::length(glm::vec2(m[0]));
    return s > 1e-6f ? s : 1.f;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.f));
}

}  // namespace

void UiRenderer::AddImage(const UiImage& img) {
    if (img.color.w <= 0.f || img.rect.w <= 0 || img.rect.h <= 0) return;
    // A member buffer, so its memory is reused from image to image.
    std::vector<glm::vec2>& tris = fill_;
    tris.clear();
    FillTriangles(img, &tris);
    if (tris.empty()) return;
    // Has to come before any vertex is appended: a change of kind flushes what is pending, and
    // these triangles belong to the new batch.
    SetKind(1 + static_cast<int>(img.shape));
    // The distance field works in screen pixels around the image's centre.
    const float s = ScaleOf(img.toScreen);
    const glm::vec2 c(img.rect.x + img.rect.w * 0.5f, img.rect.y + img.rect.h * 0.5f);
    // Everything the shader measures is in pixels: a 100 x 40 image at scale 2 passes half sizes
    // 100 and 40, and a corner radius of 10 becomes 20. An outline of 0 gives a solid shape.
    const glm::vec4 shape(img.rect.w * 0.5f * s, img.rect.h * 0.5f * s,
                          std::max(img.cornerRadius, 0.f) * s, std::max(img.outline, 0.f) * s);
    const glm::vec2 mode(static_cast<float>(img.shape), 0.f);
    // Rotation goes into the position alone, while the local offset stays unrotated, as the
    // distance field expects. It is measured from the centre of the whole rectangle, so a partial
    // fill cuts the shape without reshaping it.
    for (const glm::vec2& p : tris)
        vertices_.push_back({Apply(img.toScreen, p), mode, img.color, (p - c) * s, shape});
}

void UiRenderer::AddGlyphs(const std::vector<GlyphQuad>& quads, const glm::mat3& toScreen,
                           const glm::vec2& offset, const glm::vec4* tint) {
    // An empty label must not end the current image batch.
    if (!quads.empty()) SetKind(0);
    for (const GlyphQuad& q : quads) {
        // One batch samples one atlas. Flush binds texture_, so the old batch has to go out before
        // the new name is stored.
        if (q.texture != texture_) {
            Flush();
            texture_ = q.texture;
        }
        // A tint replaces the colour but multiplies the opacity, so the shadow of a half-faded
        // glyph fades along: 0.45 * 0.5 = 0.225.
        glm::vec4 color =
            tint ? glm::vec4(tint->x, tint->y, tint->z, tint->w * q.color.w) : q.color;
        glm::vec2 p0 = q.p0 + offset, p1 = q.p1 + offset;
        const glm::vec4 shape(0, 0, 0, -1);
        Vertex v[4] = {{Apply(toScreen, p0), q.uv0, color, {0, 0}, shape},
                       {Apply(toScreen, {p1.x, p0.y}), {q.uv1.x, q.uv0.y}, color, {0, 0}, shape},
                       {Apply(toScreen, p1), q.uv1, color, {0, 0}, shape},
                       {Apply(toScreen, {p0.x, p1.y}), {q.uv0.x, q.uv1.y}, color, {0, 0}, shape}};
        vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
}

void UiRenderer::AddText(const UiText& text, Fonts& fonts) {
    // Lay the text out in pixels (glyphs baked at the size they are seen), then carry the
    // quads to the screen with the rest of the matrix (rotation and placement).
    const float s = ScaleOf(text.toScreen);
    UiText& px = scaled_;
    px = text;
    px.rect = {text.rect.x * s, text.rect.y * s, text.rect.w * s, text.rect.h * s};
    // A 20-unit label under a scale of 1.5 is laid out at 30 pixels, and `unscale` below takes the
    // 1.5 out of the matrix again so that it is not applied twice.
    px.pixelSize = text.pixelSize * s;
    px.minPixelSize = text.minPixelSize * s;
    const glm::mat3 unscale(1.f / s, 0, 0, 0, 1.f / s, 0, 0, 0, 1);
    glm::mat3 m = text.toScreen * unscale;
    // Snap an unrotated label to whole pixels so glyphs stay crisp.
    if (std::fabs(m[1][0]) < 1e-6f && std::fabs(m[0][1]) < 1e-6f) {
        m[2][0] = std::round(m[2][0]);
        m[2][1] = std::round(m[2][1]);
    }
    glyphs_.clear();
    fonts.Layout(px, &glyphs_);
    // The same quads are drawn twice, the shadow first so that the letters cover it. At 36 pixels
    // `off` is 2, which moves the shadow 1 pixel right and 2 down.
    if (text.shadow) {
        const float off = std::max(1.f, std::round(px.pixelSize / 18.f));
        const glm::vec4 shadow(0.f, 0.f, 0.f, 0.45f);
        AddGlyphs(glyphs_, m, {off * 0.5f, -off}, &shadow);
    }
    AddGlyphs(glyphs_, m, {0, 0}, nullptr);
}

const gl::Program* UiRenderer::Program(int kind, std::string* error) {
    std::string why;
    const gl::Program* p =
        programs_.Get(kind, "#define UI_KIND " + std::to_string(kind) + "\n", error ? error : &why);
    return p;
}

// Flush draws with kind_, so pending vertices go out before it changes.
void UiRenderer::SetKind(int kind) {
    if (kind == kind_) return;
    Flush();
    kind_ = kind;
}

void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    // Grows at least twofold, so a UI that gets bigger bit by bit reallocates rarely: from 10000
    // bytes, a need of 12000 makes 20000. The old contents may go, since the whole batch is
    // uploaded next.
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    if (const gl::Program* p = Program(kind_, nullptr)) {
        p->Use();
        // Uniforms belong to a program, so each kind needs its own screen size, once per Draw as
        // the size may differ next time. Bit n of ready_ stands for kind n.
        if (!(ready_ & (1u << kind_))) {
            glUniform2f(p->Uniform("uScreen"), static_cast<float>(width_),
                        static_cast<float>(height_));
            glUniform1i(p->Uniform("uAtlas"), 0);
            ready_ |= 1u << kind_;
        }
    }
    // Still 0 until the first glyph of a Draw; the image variants sample no texture.
    if (texture_) glBindTexture(GL_TEXTURE_2D, texture_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
    ++batches_;
}

// The scissor applies to whole draw calls, so what was gathered under the old clip is drawn before
// it changes. A negative width means no clipping, whereas a width of 0 hides everything.
void UiRenderer::SetClip(const UiRect& clip) {
    if (clip.x == clip_.x && clip.y == clip_.y && clip.w == clip_.w && clip.h == clip_.h) return;
    Flush();
    clip_ = clip;
    if (clip.w < 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Rounded outwards so that partly covered edge pixels stay: x = 10.4 with a width of 20.2
    // covers pixels 10 to 31. Negative sizes are cut to 0 because glScissor rejects them.
    int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    int x1 = static_cast<int>(std::ceil(clip.x + clip.w)),
        y1 = static_cast<int>(std::ceil(clip.y + clip.h));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void UiRenderer::Draw(const UiDrawList& list, Fonts& fonts, int width, int height) {
    batches_ = 0;
    // Returns before any GL state is touched.
    if (list.items.empty()) return;
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target gathers coverage: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ready_ = 0;
    kind_ = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    texture_ = 0;
    // The remembered clip and the GL state are reset together, since SetClip skips its GL calls
    // when the clip seems unchanged.
    clip_ = {0, 0, -1, -1};
    glDisable(GL_SCISSOR_TEST);
    models_.BeginFrame();
    for (const UiItem& item : list.items) {
        SetClip(item.clip);
        if (item.kind == UiItem::Image) {
            AddImage(list.images[static_cast<size_t>(item.index)]);
            continue;
        }
        if (item.kind == UiItem::Model) {
            // The 2D items so far must be drawn first to stay beneath the model. Afterwards vao_
            // is bound again, because Flush relies on it without binding it.
            Flush();
            models_.Draw(list.models[static_cast<size_t>(item.index)], clip_, width, height);
            glBindVertexArray(vao_);
            continue;
        }
        AddText(list.texts[static_cast<size_t>(item.index)], fonts);
    }
    // The last batch is still pending and needs the blending and clip that are switched off next.
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace app
