/*
 * Renders a frame's cameras with OpenGL. Draw finds the last camera that clears everything and
 * runs DrawPass from there on; each pass picks its point lights and fog variant, culls and sorts
 * the meshes, uploads one instance buffer, then draws opaque batches, deformed meshes, the sky and
 * at last the see-through things from far to near. ChooseLights has to come first in a pass,
 * because the light count and fog variant it stores decide which shader variants are fetched.
 * Lines, particles and texts are turned into world-space triangles on the CPU just before their
 * draw. Create has to succeed before the first Draw.
 */
#include "app/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/scene/Log.h"

namespace app {

namespace {

// Fog shared by every lit and unlit shader. The fog mode (FOG_MODE: 0 none, 1 linear,
// 2 exponential, 3 exponential squared) is fixed when the shader is compiled: a software
// rasterizer runs both sides of every branch, so a uniform choosing the curve would cost every
// pixel all three.
#define FOG_GLSL                                                             \
    "uniform vec3 uFogColor;\n"                                              \
    "uniform vec4 uFog;\n" /* on, mode, start, end */                        \
    "uniform float uFogDensity;\n"                                           \
    "float FogAmount(float d) {\n"                                           \
    "#if FOG_MODE == 1\n"                                                    \
    "  return clamp((d - uFog.z) / max(uFog.w - uFog.z, 1e-3), 0.0, 1.0);\n" \
    "#elif FOG_MODE == 2\n"                                                  \
    "  float e = uFogDensity * d;\n"                                         \
    "  return 1.0 - exp(-e);\n"                                              \
    "#elif FOG_MODE == 3\n"                                                  \
    "  float e = uFogDensity * d;\n"                                         \
    "  return 1.0 - exp(-e * e);\n"                                          \
    "#else\n"                                                                \
    "  return 0.0;\n"                                                        \
    "#endif\n"                                                               \
    "}\n"

// A mat4 attribute takes four locations, so iModel fills 2 to 5 and the colour starts at 6.
// iParams carries the emission in x, the scale that brings a soft disc's rim to 1 in y, and in z
// whether the disc lies in the shape's xy plane instead of xz. With y at 0 vDisc is zero
// everywhere, which the fragment shader reads as "no disc".
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec3 vWorld;
out float vDistance;
out vec4 vColor;
out float vEmission;
out vec2 vDisc;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vDistance = length(w.xyz - uCamPos);
    vColor = iColor;
    vEmission = iParams.x;
    vDisc = (iParams.z > 0.5 ? aPos.xy : aPos.xz) * iParams.y;
    gl_Position = uViewProj * w;
}
)";

// Light on a surface of normal n at a world point (the sun, a two-tone ambient and the
// nearest point lights), and the soft shoulder that keeps sunlit pale colours from clipping.
// The number of point lights (POINT_LIGHTS, 0 to 4) is fixed when the shader is compiled, so
// the loop unrolls and a frame without them pays nothing for them.
#define LIGHT_GLSL                                                                                \
    "uniform vec3 uLightDir;\n"                                                                   \
    "uniform vec3 uLightColor;\n"                                                                 \
    "uniform vec3 uAmbientSky;\n"                                                                 \
    "uniform vec3 uAmbientGround;\n"                                                              \
    "#if POINT_LIGHTS > 0\n"                                                                      \
    "uniform vec4 uPointPos[POINT_LIGHTS];\n" /* xyz, range */                                    \
    "uniform vec3 uPointColor[POINT_LIGHTS];\n"                                                   \
    "#endif\n"                                                                                    \
    "vec3 LightAt(vec3 n, vec3 world) {\n"                                                        \
    "  float diffuse = max(dot(n, -uLightDir), 0.0);\n"                                           \
    "  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uLightColor * diffuse;\n" \
    "#if POINT_LIGHTS > 0\n"                                                                      \
    "  for (int i = 0; i < POINT_LIGHTS; ++i) {\n"                                                \
    "    vec3 d = uPointPos[i].xyz - world;\n"                                                    \
    "    float dist = length(d);\n"                                                               \
    "    float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);\n"                            \
    "    light += uPointColor[i] * (max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade);\n"      \
    "  }\n"                                                                                       \
    "#endif\n"                                                                                    \
    "  return light;\n"                                                                           \
    "}\n"                                                                                         \
    "vec3 Shoulder(vec3 c) {\n"                                                                   \
    "  vec3 over = max(c - 0.8, 0.0) * 5.0;\n"                                                    \
    "  return min(c, 0.8) + 0.2 * over / (1.0 + over);\n"                                         \
    "}\n"

// Light comes first, then the shoulder, then fog, so the fog colour itself is never compressed.
// The shoulder leaves values up to 0.8 alone and bends the rest towards 1: an input of 1.0 gives
// over = 1 and 0.8 + 0.2 * 0.5 = 0.9. A point light fades with the square of the remaining range,
// so at half its range a quarter is left. Emission 1 skips the lighting but not the shoulder or
// the fog.
const char* kMeshFs = FOG_GLSL LIGHT_GLSL R"(
in vec3 vWorld;
in float vDistance;
in vec4 vColor;
in float vEmission;
in vec2 vDisc;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
    // Every face is flat: its normal comes from the slope of the position across it, turned
    // towards the eye (only faces seen from their front survive culling).
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCamPos - vWorld) < 0.0) n = -n;
    vec3 c = mix(vColor.rgb * LightAt(n, vWorld), vColor.rgb, vEmission);
    c = Shoulder(c);
    c = mix(c, uFogColor, FogAmount(vDistance));
    float a = vColor.a;
#if SOFT_DISC
    // Only the see-through pass draws blob shadows; opaque meshes leave this out.
    if (vDisc != vec2(0.0)) a *= 1.0 - smoothstep(0.3, 1.0, length(vDisc));
#endif
    fragColor = vec4(c, a);
}
)";

// The sky: the view ray of each corner is interpolated across the screen (it is linear in
// screen space), so each pixel only normalises it and blends three colours.
const char* kSkyVs = R"(
uniform mat3 uCamBasis;  // right * tan(half fov x), up * tan(half fov y), forward
out vec3 vDir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vDir = uCamBasis * vec3(p, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The glow is the 24th power of the cosine to the sun, built by repeated squaring instead of pow.
// The disc ramps up from a cosine of 0.9985 (about 3.1 degrees off the sun) to full strength
// 1/1400 later (about 2.3 degrees), which gives it a soft rim. Below the horizon the ground colour
// is reached at a height of -0.25.
const char* kSkyFs = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir);
    float h = dir.y;
    vec3 above = mix(uHorizon, uTop, sqrt(max(h, 0.0)));
    vec3 below = mix(uHorizon, uGround, clamp(-h * 4.0, 0.0, 1.0));
    vec3 c = h > 0.0 ? above : below;
    float s = max(dot(dir, uSunDir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    c += uSunColor * (s16 * s8 * 0.25 + clamp((s - 0.9985) * 1400.0, 0.0, 1.0) * 0.6);
    fragColor = vec4(c, 1.0);
}
)";

// No model matrix here: AppendLine and AppendParticles deliver corners already in world space.
const char* kSpriteVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out float vDistance;
out vec2 vUv;
out vec4 vColor;
void main() {
    vDistance = length(aPos - uCamPos);
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Mode 1 cuts a round dot out of the quad: r is 0 in the centre and 1 at the middle of an edge,
// solid up to 0.55 and gone at 1. Other modes fill the whole quad. Sprites take no light, so this
// shader needs no normal and no point light variants.
const char* kSpriteFs = FOG_GLSL R"(
in float vDistance;
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (uMode == 1) {
        float r = length(vUv - 0.5) * 2.0;
        a = 1.0 - smoothstep(0.55, 1.0, r);
    }
    vec3 c = mix(vColor.rgb, uFogColor, FogAmount(vDistance));
    fragColor = vec4(c, vColor.a * a);
}
)";

// Text in the world: glyph coverage from the font atlas, lit on the text's plane like the
// surface it is painted on, fogged like everything else.
const char* kTextVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aNormal;  // xyz the side it reads from, w 1 when unlit
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec3 vWorld;
out float vDistance;
out vec2 vUv;
out vec4 vColor;
out vec4 vNormal;
void main() {
    vWorld = aPos;
    vDistance = length(aPos - uCamPos);
    vUv = aUv;
    vColor = aColor;
    vNormal = aNormal;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The normal comes with the vertices and not from the slope across the face, as PlaceWorldText has
// already worked out the readable side. The atlas holds coverage in its red channel, which scales
// only the alpha.
const char* kTextFs = FOG_GLSL LIGHT_GLSL R"(
in vec3 vWorld;
in float vDistance;
in vec2 vUv;
in vec4 vColor;
in vec4 vNormal;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float cover = texture(uAtlas, vUv).r;
    vec3 c = mix(vColor.rgb * LightAt(normalize(vNormal.xyz), vWorld), vColor.rgb, vNormal.w);
    c = mix(Shoulder(c), uFogColor, FogAmount(vDistance));
    fragColor = vec4(c, vColor.a * cover);
}
)";

}  // namespace

// The view volume as six inward-facing planes, for testing bounding spheres in world space. It is
// built once per pass and used for meshes and for the reach of point lights.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& vp) {
        // GLM stores columns, so after the transpose t[i] is row i of the matrix. A point is
        // inside on the left when -w <= x, that is when (row 3 + row 0) dot p >= 0; the other five
        // follow the same way. The near plane, row 3 + row 2, relies on clip depth running from -1
        // to 1.
        glm::mat4 t = glm::transpose(vp);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With a unit normal the plane equation gives a distance in world units, which Visible can
        // compare with a radius. Without this the test would be off by the normal's length.
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Rejects only a sphere that lies wholly behind one plane. One near an edge or corner of the
    // volume may pass although it is out of view; that costs a draw and loses nothing from the
    // picture.
    bool Visible(const glm::vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

namespace {

// The longest column of the upper 3 x 3 part, compared as squares so that one root is enough. For
// a rotation with scales 1, 2 and 3 along the shape's own axes this is exactly 3.
float MaxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                               glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

// Looser than MaxScale on purpose of its use: for scales 1, 2 and 3 it gives sqrt(14), about 3.74,
// instead of 3, but it holds for sheared matrices too. An estimate that is too small here would
// send a mesh to the shader without point lights and leave it visibly dark, while one that is too
// large only costs shading time.
float BoundingRadius(Shape shape, const glm::mat4& model) {
    // The largest stretch of a matrix is at most the root of its columns' squared lengths.
    return ShapeRadius(shape) * std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                                          glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                                          glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
}

// The light's position is in xyz and its range in w. Both sides are compared as squares, which
// saves a root per mesh and light. With radius 1 and range 4 the reach is 5 * 1.01 + 0.001 =
// 5.051, so a centre 5.04 away still counts as reached.
bool PointLightReaches(const glm::vec4& light, const glm::vec3& centre, float radius) {
    // The margin covers rounding at the edge of the range.
    const float reach = (radius + light.w) * 1.01f + 1e-3f;
    const glm::vec3 d = centre - glm::vec3(light);
    return glm::dot(d, d) < reach * reach;
}

ViewMatrices MakeViewMatrices(const CameraView& camera, float aspect) {
    ViewMatrices m;
    glm::mat4 world =
        glm::translate(glm::mat4(1), camera.position) * glm::mat4_cast(camera.rotation);
    // The engine's camera looks down +z; OpenGL's eye looks down -z, so mirror z.
    m.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
    // A near distance of zero or less would break the perspective projection, and equal near and
    // far distances would divide by zero, so both are held apart whatever the camera asks for.
    float nearClip = std::max(camera.nearClip, 1e-3f);
    float farClip = std::max(camera.farClip, nearClip + 1e-2f);
    if (camera.orthographic) {
        // The size is half the visible height: 5 shows 10 units from bottom to top, and the width
        // follows from the aspect.
        float h = camera.orthographicSize, w = h * aspect;
        m.projection = glm::ortho(-w, w, -h, h, nearClip, farClip);
    } else {
        // The angle is the vertical one. At 180 degrees its half-angle tangent blows up and at 0
        // the projection divides by zero, hence the limits.
        float fov = std::clamp(camera.fieldOfView, 1.f, 179.f);
        m.projection = glm::perspective(glm::radians(fov), aspect, nearClip, farClip);
    }
    m.viewProjection = m.projection * m.view;
    return m;
}

// The GL context has to be current still, as in the renderer's own destructor.
MeshLibrary::~MeshLibrary() {
    glDeleteBuffers(static_cast<GLsizei>(Shape::Count), vertices_);
    glDeleteBuffers(static_cast<GLsizei>(Shape::Count), indices_);
}

void MeshLibrary::Create() {
    glGenBuffers(static_cast<GLsizei>(Shape::Count), vertices_);
    glGenBuffers(static_cast<GLsizei>(Shape::Count), indices_);
    for (int i = 0; i < static_cast<int>(Shape::Count); ++i) {
        // Only positions and indices are kept. The normals of the built triangles are dropped,
        // because the mesh shader takes each face's normal from screen-space derivatives; that is
        // also what lets neighbouring faces share a corner and still look flat.
        IndexedMesh m = ShareCorners(BuildShape(static_cast<Shape>(i)));
        glBindBuffer(GL_ARRAY_BUFFER, vertices_[i]);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m.positions.size() * sizeof(glm::vec3)),
                     m.positions.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_[i]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                     GL_STATIC_DRAW);
        // The draw calls need the number of indices, not of corners.
        counts_[i] = static_cast<GLsizei>(m.indices.size());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(static_cast<GLsizei>(Shape::Count), shapeVao_);
    GLuint vaos[] = {dynamicVao_, skyVao_, spriteVao_, textVao_};
    glDeleteVertexArrays(4, vaos);
    GLuint bufs[] = {dynamicVbo_, instanceVbo_, spriteVbo_, textVbo_};
    glDeleteBuffers(4, bufs);
}

// Sets everything up once and returns false with a message when a shader or a GL call fails. The
// sources go into the variant caches first, since the program getters below compile from them. The
// variants built here use the light count and fog variant held before any pass has run.
bool SceneRenderer::Create(std::string* error) {
    meshVariants_.Set("mesh", kMeshVs, kMeshFs);
    textVariants_.Set("text", kTextVs, kTextFs);
    spriteVariants_.Set("sprite", kSpriteVs, kSpriteFs);
    // The usual variants now (a shader that does not compile shows at once); the others when
    // a frame first needs them.
    if (!skyProgram_.Build("sky", kSkyVs, kSkyFs, error)) return false;
    if (!MeshProgram(false) || !MeshProgram(true) || !TextProgram() || !SpriteProgram()) {
        if (error) *error = variantError_;
        return false;
    }
    meshes_.Create();
    // Generated before the vertex arrays, because each of them records this buffer's name in its
    // instance attributes. Its storage comes later, in DrawPass; the recorded name stays valid
    // when the storage is replaced.
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(static_cast<GLsizei>(Shape::Count), shapeVao_);
    for (int i = 0; i < static_cast<int>(Shape::Count); ++i) {
        glBindVertexArray(shapeVao_[i]);
        glBindBuffer(GL_ARRAY_BUFFER, meshes_.Vertices(static_cast<Shape>(i)));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshes_.Indices(static_cast<Shape>(i)));
        SetupInstanceAttribs(shapeVao_[i], 0);
    }
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glEnableVertexAttribArray(0);
    // The stride skips over the normal of each MeshVertex; the shader derives its own. This array
    // has no index buffer, as deformed meshes arrive as plain triangle lists.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    SetupInstanceAttribs(dynamicVao_, 0);

    // Stays without attributes: the sky's vertex shader makes its three corners from gl_VertexID,
    // but a core profile still wants a vertex array bound to draw.
    glGenVertexArrays(1, &skyVao_);

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));

    glGenVertexArrays(1, &textVao_);
    glGenBuffers(1, &textVbo_);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    // Each call records the text buffer bound just above, so nothing else may be bound to
    // GL_ARRAY_BUFFER between these calls.
    auto textAttr = [](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(WorldTextVertex),
                              reinterpret_cast<void*>(offset));
    };
    textAttr(0, 3, offsetof(WorldTextVertex, position));
    textAttr(1, 2, offsetof(WorldTextVertex, uv));
    textAttr(2, 4, offsetof(WorldTextVertex, color));
    textAttr(3, 4, offsetof(WorldTextVertex, normal));
    glBindVertexArray(0);
    std::string e = gl::TakeError();
    if (!e.empty()) {
        if (error) *error = "setting up the scene renderer: " + e;
        return false;
    }
    return true;
}

// Points the per-instance attributes of a vertex array at a given place in the shared instance
// buffer. A plain instanced draw starts reading at the pointer, so the start is moved instead:
// with baseInstance 10, the draw's instance 0 reads entry 10. Leaves the vertex array bound, which
// the draws in DrawPass count on, and leaves GL_ARRAY_BUFFER on the instance buffer, so another
// buffer must be bound again before an upload.
void SceneRenderer::SetupInstanceAttribs(GLuint vao, size_t baseInstance) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = baseInstance * sizeof(Instance);
    auto attr = [&](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offset));
        // A divisor of 1 steps the attribute once per instance; without it each corner would read
        // another instance's data.
        glVertexAttribDivisor(loc, 1);
    };
    // One vec4 column per location, 16 bytes apart, for locations 2 to 5.
    for (int c = 0; c < 4; ++c)
        attr(static_cast<GLuint>(2 + c), 4, offsetof(Instance, model) + sizeof(glm::vec4) * c);
    attr(6, 4, offsetof(Instance, color));
    attr(7, 4, offsetof(Instance, params));
}

// The program has to be in use already, as glUniform writes to the current one. Of uFog the
// shaders read only start and end; whether fog is on and which curve it takes were settled when
// the variant was compiled.
void SceneRenderer::SetCommonUniforms(const gl::Program& p, const FrameData& frame,
                                      const CameraPass& pass, const ViewMatrices& m) {
    const Environment& env = frame.environment;
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(m.viewProjection));
    glUniform3fv(p.Uniform("uCamPos"), 1, glm::value_ptr(pass.camera.position));
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(env.fogColor));
    glUniform4f(p.Uniform("uFog"), env.fog ? 1.f : 0.f, static_cast<float>(env.fogMode),
                env.fogStart, env.fogEnd);
    glUniform1f(p.Uniform("uFogDensity"), env.fogDensity);
}

// Covers the screen with one triangle, corners (-1,-1), (3,-1) and (-1,3), at the far plane. Its
// depth is exactly 1, so it passes only where the depth buffer still holds the cleared value, and
// only because DrawPass sets GL_LEQUAL; with GL_LESS no sky would show. The corners run
// counter-clockwise, so it survives the culling DrawPass has on.
void SceneRenderer::DrawSky(const FrameData& frame, const CameraPass& pass, const ViewMatrices& m) {
    const Environment& env = frame.environment;
    skyProgram_.Use();
    // Eye-space x and y at the far end of a unit-depth frustum, from the projection.
    const float tx = 1.f / m.projection[0][0], ty = 1.f / m.projection[1][1];
    const glm::mat3 rot = glm::mat3_cast(pass.camera.rotation);
    // Each column is a camera axis scaled to the edge of the view. With a vertical angle of 90
    // degrees and an aspect of 2, ty is 1 and tx is 2, so the top right corner looks along 2 *
    // right + up + forward.
    const glm::mat3 basis(rot[0] * tx, rot[1] * ty, rot[2]);
    glUniformMatrix3fv(skyProgram_.Uniform("uCamBasis"), 1, GL_FALSE, glm::value_ptr(basis));
    glUniform3fv(skyProgram_.Uniform("uTop"), 1, glm::value_ptr(env.skyTop));
    glUniform3fv(skyProgram_.Uniform("uHorizon"), 1, glm::value_ptr(env.skyHorizon));
    glUniform3fv(skyProgram_.Uniform("uGround"), 1, glm::value_ptr(env.skyGround));
    glm::vec3 sun = -glm::normalize(env.lightDirection);
    glUniform3fv(skyProgram_.Uniform("uSunDir"), 1, glm::value_ptr(sun));
    glm::vec3 sunColor = env.lightColor * std::min(env.lightIntensity, 1.5f);
    glUniform3fv(skyProgram_.Uniform("uSunColor"), 1, glm::value_ptr(sunColor));
    // The sky colours pixels but leaves the depth alone. Writes go back on at the end, since the
    // next camera's depth clear depends on the mask.
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// Turns a polyline into a ribbon that faces the eye and adds it to sprites_. Every point yields a
// left and a right corner, and each segment joins the corners of its two ends with two triangles,
// so neighbouring segments share an edge and show no gap at a bend. Three points give 12 vertices.
void SceneRenderer::AppendLine(const LineDraw& line, const glm::vec3& camPos) {
    const size_t n = line.points.size();
    if (n < 2) return;
    float total = 0;
    for (size_t i = 1; i < n; ++i) total += glm::length(line.points[i] - line.points[i - 1]);
    float along = 0;
    glm::vec3 prevL{0}, prevR{0};
    glm::vec4 prevC{0};
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) along += glm::length(line.points[i] - line.points[i - 1]);
        // Width and colour follow the length travelled, not the point's index: points at 0, 1 and
        // 4 along a straight line get t = 0, 0.25 and 1. When all points coincide the total is 0
        // and t stays 0.
        float t = total > 0 ? along / total : 0.f;
        glm::vec3 p = line.points[i];
        // From the previous point to the next, which halves the bend at a joint. The clamped
        // indices make it one-sided at both ends.
        glm::vec3 tangent = line.points[std::min(i + 1, n - 1)] - line.points[i > 0 ? i - 1 : 0];
        glm::vec3 side = glm::cross(tangent, camPos - p);
        float len = glm::length(side);
        // The cross product vanishes when the eye looks straight along the line or when
        // neighbouring points coincide; a fixed direction then stands in, so no division by zero
        // spreads into the corners.
        side = len > 1e-6f ? side / len : glm::vec3(1, 0, 0);
        float w = glm::mix(line.startWidth, line.endWidth, t) * 0.5f;
        glm::vec4 c = glm::mix(line.startColor, line.endColor, t);
        glm::vec3 l = p - side * w, r = p + side * w;
        if (i > 0) {
            sprites_.push_back({prevL, {0, 0}, prevC});
            sprites_.push_back({prevR, {1, 0}, prevC});
            sprites_.push_back({r, {1, 1}, c});
            sprites_.push_back({prevL, {0, 0}, prevC});
            sprites_.push_back({r, {1, 1}, c});
            sprites_.push_back({l, {0, 1}, c});
        }
        prevL = l;
        prevR = r;
        prevC = c;
    }
}

// Builds one camera-facing square per particle in sprites_. The squares use the camera's own right
// and up axes, so they lie parallel to the screen and not turned towards the eye one by one.
void SceneRenderer::AppendParticles(const ParticleDraw& p, const CameraView& camera) {
    const glm::vec3 camPos = camera.position;
    const glm::vec3 fwd = camera.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 right = camera.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = camera.rotation * glm::vec3(0, 1, 0);
    particleOrder_.clear();
    for (size_t i = 0; i < p.particles.size(); ++i)
        particleOrder_.push_back(
            {glm::dot(p.particles[i].position - camPos, fwd), static_cast<int>(i)});
    // Ordinary blending depends on the order, so the farthest come first. Additive blending sums
    // to the same result in any order, and the sort is saved.
    if (!p.additive)
        std::sort(particleOrder_.begin(), particleOrder_.end(),
                  [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [depth, i] : particleOrder_) {
        // Judged by the centre, so a particle whose centre is nearer than the near plane vanishes
        // whole instead of being cut open.
        if (depth < camera.nearClip) continue;
        const Particle& q = p.particles[static_cast<size_t>(i)];
        float a = glm::radians(q.rotation), cs = std::cos(a), sn = std::sin(a);
        // Half-edges turned in the screen plane: at 90 degrees rx points up and ry points left, so
        // a positive rotation turns the square counter-clockwise on screen.
        glm::vec3 rx = (right * cs + up * sn) * (q.size * 0.5f);
        glm::vec3 ry = (up * cs - right * sn) * (q.size * 0.5f);
        glm::vec3 c0 = q.position - rx - ry, c1 = q.position + rx - ry;
        glm::vec3 c2 = q.position + rx + ry, c3 = q.position - rx + ry;
        sprites_.push_back({c0, {0, 0}, q.color});
        sprites_.push_back({c1, {1, 0}, q.color});
        sprites_.push_back({c2, {1, 1}, q.color});
        sprites_.push_back({c0, {0, 0}, q.color});
        sprites_.push_back({c2, {1, 1}, q.color});
        sprites_.push_back({c3, {0, 1}, q.color});
    }
}

// Draws what has gathered in sprites_ and empties it, so lines and particle groups with different
// blending never mix in one draw. The program must be in use already. The blend function stays as
// set here, which is why mesh and text draws set their own again.
void SceneRenderer::FlushSprites(const gl::Program& program, int mode, bool additive) {
    if (sprites_.empty()) return;
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    size_t bytes = sprites_.size() * sizeof(SpriteVertex);
    // Grows to at least double and never shrinks: from 1000 bytes, a need of 1100 gives 2000 and a
    // need of 5000 gives 5000. Reallocations so become rare after the first frames.
    if (bytes > spriteCapacity_) {
        spriteCapacity_ = std::max(bytes, spriteCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sprites_.data());
    glUniform1i(program.Uniform("uMode"), mode);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites_.size()));
    sprites_.clear();
}

// Packs a mesh for the instance buffer; the meaning of params is set by the mesh vertex shader.
// For a soft disc, y is chosen so that the rim lands at length 1, where the fade in the shader
// reaches zero.
SceneRenderer::Instance SceneRenderer::MakeInstance(const MeshDraw& d) const {
    Instance in{d.model, d.color, glm::vec4(d.emission, 0, 0, 0)};
    if (d.softDisc) {
        // The blot fills the flat side: radius 0.5 for the unit shapes, 5 for the plane.
        in.params.y = d.shape == Shape::Plane ? 0.2f : 2.f;
        // The quad stands in its xy plane while the other shapes have their disc in xz, so the
        // shader has to be told which two coordinates to measure.
        in.params.z = d.shape == Shape::Quad ? 1.f : 0.f;
        // Full emission keeps a blot at its own colour whatever light falls there.
        in.params.x = 1.f;
    }
    return in;
}

// The value of FOG_MODE. Mode numbers in the environment start at 0 for linear fog, so 1 is added
// to leave 0 for "no fog"; an unknown mode such as 7 is clamped and ends up as 3.
int FogVariant(const Environment& environment) {
    return environment.fog ? 1 + std::clamp(environment.fogMode, 0, 2) : 0;
}

// Looks only at the lights ChooseLights kept for this pass.
bool SceneRenderer::ReachedByPointLight(const glm::vec3& centre, float radius) const {
    for (int i = 0; i < pointCount_; ++i)
        if (PointLightReaches(pointPositions_[i], centre, radius)) return true;
    return false;
}

// Picks the point lights and the fog variant for one camera. Everything that fetches a program or
// sets light uniforms afterwards reads the members filled here, so it has to run once per pass and
// before those.
void SceneRenderer::ChooseLights(const FrameData& frame, const CameraPass& pass,
                                 const Frustum& frustum) {
    const Environment& env = frame.environment;
    fogVariant_ = FogVariant(env);
    // The entries point into the frame's own light list and hold only as long as that frame does;
    // the list is emptied at the start of each pass.
    nearLights_.clear();
    // A light whose reach is all out of view lights nothing that is seen.
    for (const PointLight& p : env.pointLights)
        if (p.range > 0.f && frustum.Visible(p.position, p.range))
            nearLights_.push_back({glm::length(p.position - pass.camera.position) - p.range, &p});
    // Nearest by the edge of the reach, not by the lamp itself: a light 10 away with range 8
    // scores 2 and goes before one 5 away with range 1, which scores 4. The score is negative when
    // the camera stands inside the range.
    std::sort(nearLights_.begin(), nearLights_.end(),
              [](auto& a, auto& b) { return a.first < b.first; });
    // Four is also the highest POINT_LIGHTS the key in Variant has room for; raising one means
    // changing the other.
    pointCount_ = static_cast<int>(std::min<size_t>(nearLights_.size(), 4));
    for (int i = 0; i < pointCount_; ++i) {
        const PointLight& p = *nearLights_[static_cast<size_t>(i)].second;
        pointPositions_[i] = glm::vec4(p.position, p.range);
        pointColors_[i] = p.radiance;
    }
}

const gl::Program* SceneRenderer::Variant(gl::ProgramVariants& v, int points, bool softDisc) {
    // Gives every combination its own number: points run from 0 to 4, hence the step of 5 for the
    // disc, and fog from 0 to 3, hence the factor 4. A soft disc with two lights and fog variant 3
    // gets (5 + 2) * 4 + 3 = 31.
    const int key = ((softDisc ? 5 : 0) + points) * 4 + fogVariant_;
    std::string defines = "#define POINT_LIGHTS " + std::to_string(points) + "\n#define FOG_MODE " +
                          std::to_string(fogVariant_) + "\n#define SOFT_DISC " +
                          (softDisc ? "1" : "0") + "\n";
    std::string why;
    const gl::Program* p = v.Get(key, defines, &why);
    if (!p && !why.empty()) {
        // Warned about only while no earlier error is stored, as a shader that fails would
        // otherwise fill the log frame after frame. The latest text is kept for Create to report.
        if (variantError_.empty()) platform::Log::Warning("drawing: " + why);
        variantError_ = why;
    }
    return p;
}

const gl::Program* SceneRenderer::MeshProgram(bool softDisc) {
    return Variant(meshVariants_, pointCount_, softDisc);
}

const gl::Program* SceneRenderer::TextProgram() {
    return Variant(textVariants_, pointCount_, false);
}

// Always asks for 0 point lights, since sprites are not lit; other counts would compile the same
// shader again under another key.
const gl::Program* SceneRenderer::SpriteProgram() {
    return Variant(spriteVariants_, 0, false);
}

void SceneRenderer::SetLightUniforms(const gl::Program& p, const FrameData& frame) {
    const Environment& env = frame.environment;
    // A direction of zero length cannot be normalised, so the light then falls straight down.
    glm::vec3 l = glm::length(env.lightDirection) > 1e-6f ? glm::normalize(env.lightDirection)
                                                          : glm::vec3(0, -1, 0);
    glUniform3fv(p.Uniform("uLightDir"), 1, glm::value_ptr(l));
    glm::vec3 lc = env.lightColor * env.lightIntensity;
    glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(lc));
    glUniform3fv(p.Uniform("uAmbientSky"), 1, glm::value_ptr(env.ambientSky));
    glUniform3fv(p.Uniform("uAmbientGround"), 1, glm::value_ptr(env.ambientGround));
    // The arrays exist only in variants with point lights. Their entries lie one after another, so
    // the address of the first one uploads them all.
    if (pointCount_ > 0) {
        glUniform4fv(p.Uniform("uPointPos"), pointCount_, glm::value_ptr(pointPositions_[0]));
        glUniform3fv(p.Uniform("uPointColor"), pointCount_, glm::value_ptr(pointColors_[0]));
    }
}

// Draws a whole frame into the current framebuffer. The fonts are borrowed for the length of this
// call only, and DrawText does nothing while the pointer is null.
void SceneRenderer::Draw(const FrameData& frame, Fonts& fonts, int width, int height) {
    fonts_ = &fonts;
    glViewport(0, 0, width, height);
    // The clear below skips the depth buffer when the mask is off, whatever state other drawing
    // left behind.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    depthClear_ = true;  // the first camera need not clear depth again
    drawnMeshes_ = 0;
    // A camera that clears everything hides the cameras drawn before it.
    size_t first = 0;
    // Keeps the last camera that clears the whole picture. With Nothing, Sky, Nothing, SolidColor,
    // Nothing the loop ends at index 3, and only the last two cameras are drawn. If none clears,
    // drawing starts at 0 on the black set above.
    for (size_t i = 0; i < frame.passes.size(); ++i)
        if (frame.passes[i].clear == CameraPass::Sky ||
            frame.passes[i].clear == CameraPass::SolidColor)
            first = i;
    for (size_t i = first; i < frame.passes.size(); ++i)
        DrawPass(frame, frame.passes[i], width, height);
    fonts_ = nullptr;
}

// Draws one camera over what is already there. The instance buffer is laid out in one go, opaque
// batches first, then see-through meshes, then deformed ones, so that a single upload serves the
// pass and each later draw only picks its starting slot.
void SceneRenderer::DrawPass(const FrameData& frame, const CameraPass& pass, int width,
                             int height) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    const ViewMatrices m = MakeViewMatrices(pass.camera, aspect);
    const Frustum frustum(m.viewProjection);
    const glm::vec3 camPos = pass.camera.position;
    const glm::vec3 camFwd = pass.camera.rotation * glm::vec3(0, 0, 1);
    // The mask holds one bit per layer; keeping the layer within 0 to 31 keeps the shift defined.
    auto drawn = [&](int layer) { return (pass.cullingMask >> (layer & 31)) & 1u; };

    if (pass.clear == CameraPass::SolidColor) {
        glClearColor(pass.clearColor.x, pass.clearColor.y, pass.clearColor.z, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clear != CameraPass::Nothing && !depthClear_) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    depthClear_ = false;
    glEnable(GL_DEPTH_TEST);
    // Equality has to pass for the sky, which is drawn at exactly the cleared depth.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    // Opaque meshes grouped by shape and near to far within a group (so hidden pixels are
    // rejected before shading); see-through ones go to the sorted pass. Meshes out of every
    // point light's reach form groups of their own, drawn by the shader without point lights.
    ChooseLights(frame, pass, frustum);
    instances_.clear();
    order_.clear();
    batches_.clear();
    transparent_.clear();
    constexpr int kShapes = static_cast<int>(Shape::Count);
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshDraw& d = frame.meshes[i];
        if (!drawn(d.layer)) continue;
        const glm::vec3 c(d.model[3]);
        // The sphere sits at the model's origin with the shape's radius stretched by the largest
        // scale, so no corners need transforming here.
        if (!frustum.Visible(c, ShapeRadius(d.shape) * MaxScale(d.model))) continue;
        const float depth = glm::dot(c - camPos, camFwd);
        // Anything even slightly see-through needs the depth-sorted pass. Soft discs go there even
        // at full alpha, because their rim fades out.
        if (d.color.w < 0.999f || d.softDisc) {
            transparent_.push_back({depth, 0, static_cast<int>(i)});
            continue;
        }
        // A negative determinant means the mesh is mirrored, which reverses the winding on screen.
        // Such meshes need their own groups, as front-face winding is set per draw.
        const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0.f;
        const bool lit =
            pointCount_ > 0 && ReachedByPointLight(c, BoundingRadius(d.shape, d.model));
        // One number holds the three things that split batches. With 6 shapes, mirrored adds 6 and
        // lit adds 12, so a lit, mirrored capsule (shape 2) is group 20. The loop below takes it
        // apart again: 20 % 12 = 8 is at least 6, so mirrored, and 20 is at least 12, so lit.
        order_.push_back(
            {(lit ? 2 * kShapes : 0) + (mirrored ? kShapes : 0) + static_cast<int>(d.shape), depth,
             static_cast<int>(i)});
    }
    std::sort(order_.begin(), order_.end());
    for (const Order& o : order_) {
        const MeshDraw& d = frame.meshes[static_cast<size_t>(o.index)];
        const bool mirrored = o.group % (2 * kShapes) >= kShapes, lit = o.group >= 2 * kShapes;
        // A new batch opens when any of the three differs from the one before, and starts at the
        // slot about to be filled. Batches therefore cover neighbouring entries of instances_,
        // which the instanced draw needs.
        if (batches_.empty() || batches_.back().shape != d.shape ||
            batches_.back().mirrored != mirrored || batches_.back().lit != lit)
            batches_.push_back({d.shape, mirrored, lit, instances_.size(), 0});
        batches_.back().count++;
        instances_.push_back(MakeInstance(d));
    }
    // At this point transparent_ holds meshes only; lines, particles and texts are added after the
    // upload. That makes the n-th entry here sit at transparentBase + n.
    const size_t transparentBase = instances_.size();
    for (const auto& t : transparent_)
        instances_.push_back(MakeInstance(frame.meshes[static_cast<size_t>(t.index)]));
    // One slot for each deformed mesh, also those skipped later for their layer or lack of
    // vertices, so that dynamicBase + i always finds the right one. Zero params mean lit and no
    // disc.
    const size_t dynamicBase = instances_.size();
    for (const auto& d : frame.dynamicMeshes)
        instances_.push_back({d.model, d.color, glm::vec4(0)});
    drawnMeshes_ += static_cast<int>(instances_.size());

    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

    // The shader without point lights and the one with them, their uniforms set on first use.
    const gl::Program* plain = nullptr;
    const gl::Program* opaque = nullptr;
    // Fetches each of the two programs at most once per pass when it succeeds. Uniforms stay with
    // their program, so after the first use switching back needs only Use. They are set anew in
    // every pass, as camera and lights differ. Returns null when the variant did not compile.
    auto use = [&](bool lit) -> const gl::Program* {
        const gl::Program*& p = lit ? opaque : plain;
        if (!p) {
            p = lit ? MeshProgram(false) : Variant(meshVariants_, 0, false);
            if (!p) return nullptr;
            p->Use();
            SetCommonUniforms(*p, frame, pass, m);
            SetLightUniforms(*p, frame);
        } else {
            p->Use();
        }
        return p;
    };
    int bound = -1;
    for (const Batch& b : batches_) {
        // The lit groups sort after the plain ones, so the program changes rarely. After a failure
        // bound goes back to -1: the batch is skipped and the next one tries again, and nothing is
        // drawn with the wrong program.
        if (bound != (b.lit ? 1 : 0)) {
            bound = b.lit ? 1 : 0;
            if (!use(b.lit)) {
                bound = -1;
                continue;
            }
        }
        glFrontFace(b.mirrored ? GL_CW : GL_CCW);
        SetupInstanceAttribs(shapeVao_[static_cast<int>(b.shape)], b.first);
        glDrawElementsInstanced(GL_TRIANGLES, meshes_.IndexCount(b.shape), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
    }
    glFrontFace(GL_CCW);

    // Blend-shape meshes: their vertices change every frame; both sides are drawn, as a
    // deformation may turn faces over.
    glDisable(GL_CULL_FACE);
    // Deformed meshes are not tested against each light's reach; they take the shader with point
    // lights whenever the pass has some.
    const gl::Program* deformed = frame.dynamicMeshes.empty() ? nullptr : use(pointCount_ > 0);
    for (size_t i = 0; deformed && i < frame.dynamicMeshes.size(); ++i) {
        const auto& d = frame.dynamicMeshes[i];
        if (d.vertices.empty() || !drawn(d.layer)) continue;
        // Has to be bound again on each turn, because SetupInstanceAttribs leaves the instance
        // buffer bound and the upload would land there. Fresh storage for each mesh also keeps the
        // data of the previous draw intact.
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)),
                     d.vertices.data(), GL_STREAM_DRAW);
        SetupInstanceAttribs(dynamicVao_, dynamicBase + i);
        glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(d.vertices.size()), 1);
    }
    glEnable(GL_CULL_FACE);

    // The sky last, only where nothing was drawn.
    if (pass.clear == CameraPass::Sky) DrawSky(frame, pass, m);

    // The transparent pass: far to near, no depth writes.
    for (size_t i = 0; i < frame.lines.size(); ++i) {
        // A line is sorted as a whole by the mean of its points, and particle groups likewise by
        // the mean position. The check for an empty list also guards the division.
        const auto& pts = frame.lines[i].points;
        if (pts.empty() || !drawn(frame.lines[i].layer)) continue;
        glm::vec3 c(0);
        for (auto& p : pts) c += p;
        c /= static_cast<float>(pts.size());
        transparent_.push_back({glm::dot(c - camPos, camFwd), 1, static_cast<int>(i)});
    }
    for (size_t i = 0; i < frame.particles.size(); ++i) {
        const auto& ps = frame.particles[i].particles;
        if (ps.empty() || !drawn(frame.particles[i].layer)) continue;
        glm::vec3 c(0);
        for (auto& p : ps) c += p.position;
        c /= static_cast<float>(ps.size());
        transparent_.push_back({glm::dot(c - camPos, camFwd), 2, static_cast<int>(i)});
    }
    for (size_t i = 0; i < frame.texts.size(); ++i) {
        const WorldTextDraw& t = frame.texts[i];
        if (!drawn(t.layer)) continue;
        const glm::vec3 c(t.model[3]);
        // Texts have no radius to cull by here, so only the distance to their origin is checked
        // against the far plane.
        if (glm::length(c - camPos) > pass.camera.farClip) continue;
        transparent_.push_back({glm::dot(c - camPos, camFwd), 3, static_cast<int>(i)});
    }
    // Leaves before blending goes on and depth writes go off, so there is nothing to put back.
    if (transparent_.empty()) return;
    // Mesh entries keep their slot in the instance buffer: remember it before sorting.
    std::vector<std::pair<Transparent, size_t>>& sorted = sortedTransparent_;
    sorted.clear();
    size_t slot = transparentBase;
    // Mesh entries come first and in upload order, so counting up from the base finds their slots:
    // with a base of 40, two glass meshes and a line get 40, 41 and an unused 0.
    for (const auto& t : transparent_) sorted.push_back({t, t.kind == 0 ? slot++ : 0});
    // Stable, so entries at equal depth keep the order they were added in: meshes, lines,
    // particles, texts. An unstable sort could make them swap from frame to frame and flicker.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](auto& a, auto& b) { return a.first.depth > b.first.depth; });
    const gl::Program* seeThrough = nullptr;
    const gl::Program* text = nullptr;
    const gl::Program* sprite = nullptr;

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through things still test against the opaque depth but do not write their own, or a near
    // one could hide parts of another that should show through.
    glDepthMask(GL_FALSE);
    // 0 is the mesh program, 1 the sprite one and 2 the text one. It is set even when a program is
    // missing, and the null check after each switch then skips the entries of that kind.
    int current = -1;  // which program is bound
    for (const auto& [t, instanceSlot] : sorted) {
        if (t.kind == 0) {
            if (current != 0) {
                // The first use of a kind fetches the program and sets its uniforms; later
                // switches only make it current again.
                if (!seeThrough && (seeThrough = MeshProgram(true))) {
                    seeThrough->Use();
                    SetCommonUniforms(*seeThrough, frame, pass, m);
                    SetLightUniforms(*seeThrough, frame);
                } else if (seeThrough) {
                    seeThrough->Use();
                }
                current = 0;
            }
            if (!seeThrough) continue;
            const MeshDraw& d = frame.meshes[static_cast<size_t>(t.index)];
            // A particle group drawn before may have left additive blending on.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glFrontFace(glm::determinant(glm::mat3(d.model)) < 0.f ? GL_CW : GL_CCW);
            // One mesh per draw: the depth order decides what comes next, so entries of the same
            // shape cannot be batched.
            SetupInstanceAttribs(shapeVao_[static_cast<int>(d.shape)], instanceSlot);
            glDrawElementsInstanced(GL_TRIANGLES, meshes_.IndexCount(d.shape), GL_UNSIGNED_INT,
                                    nullptr, 1);
            glFrontFace(GL_CCW);
            continue;
        }
        if (t.kind == 3) {
            if (current != 2) {
                if (!text && (text = TextProgram())) {
                    text->Use();
                    SetCommonUniforms(*text, frame, pass, m);
                    SetLightUniforms(*text, frame);
                    // Texture unit 0 is the one DrawText binds the atlas to.
                    glUniform1i(text->Uniform("uAtlas"), 0);
                } else if (text) {
                    text->Use();
                }
                current = 2;
            }
            if (!text) continue;
            DrawText(frame.texts[static_cast<size_t>(t.index)], camPos);
            continue;
        }
        if (current != 1) {
            if (!sprite && (sprite = SpriteProgram())) {
                sprite->Use();
                SetCommonUniforms(*sprite, frame, pass, m);
            } else if (sprite) {
                sprite->Use();
            }
            current = 1;
        }
        if (!sprite) continue;
        // The winding of a ribbon depends on which way the line runs, so either side has to be
        // drawn.
        glDisable(GL_CULL_FACE);
        if (t.kind == 1) {
            AppendLine(frame.lines[static_cast<size_t>(t.index)], camPos);
            FlushSprites(*sprite, 0, false);
        } else {
            const ParticleDraw& p = frame.particles[static_cast<size_t>(t.index)];
            AppendParticles(p, pass.camera);
            // Particle shape 0 is drawn as a round dot and other shapes as full squares.
            FlushSprites(*sprite, p.shape == 0 ? 1 : 0, p.additive);
        }
        glEnable(GL_CULL_FACE);
    }
    // The next camera's depth clear needs writes on.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Appends the triangles of laid-out glyphs in world space, six vertices per glyph, and a batch for
// each run of glyphs sharing a texture. Returns false and adds nothing when the axes are
// degenerate, there are no glyphs, or the eye is behind the text or exactly edge-on. It does not
// empty the output lists; DrawText does that before each call.
bool PlaceWorldText(const WorldTextDraw& text, const std::vector<GlyphQuad>& quads,
                    const glm::vec3& eye, std::vector<WorldTextVertex>* out,
                    std::vector<WorldTextBatch>* batches) {
    const glm::vec3 origin(text.model[3]);
    const glm::vec3 ax(text.model[0]), ay(text.model[1]);
    // The readable side: the object's -z, as the cross of its x and y axes gives it in the
    // engine's left-handed axes.
    glm::vec3 n = glm::cross(ay, ax);
    if (glm::dot(n, n) < 1e-12f || quads.empty()) return false;
    n = glm::normalize(n);
    if (glm::dot(n, eye - origin) <= 0.f) return false;
    // The width is taken over all glyphs, as with several lines the first or last glyph need not
    // be the outermost.
    float x0 = quads.front().p0.x, x1 = quads.front().p1.x;
    for (const GlyphQuad& q : quads) {
        x0 = std::min(x0, q.p0.x);
        x1 = std::max(x1, q.p1.x);
    }
    float scale = text.worldPerPixel;
    // Shrinks to the allowed width and never enlarges: 300 pixels at 0.01 are 3 units wide, so a
    // limit of 2 gives a scale of 2 / 300. The same scale serves both axes, so letters keep their
    // proportions. The limit applies before the model matrix scales the text.
    if (text.maxWidth > 0.f && (x1 - x0) * scale > text.maxWidth) scale = text.maxWidth / (x1 - x0);
    const glm::vec4 normal(n, text.unlit ? 1.f : 0.f);
    auto at = [&](float x, float y) {
        return glm::vec3(text.model * glm::vec4(x * scale, y * scale, 0.f, 1.f));
    };
    for (const GlyphQuad& q : quads) {
        // Only the preceding texture is compared, which keeps the glyphs in layout order: textures
        // A, A, B, A make three batches.
        if (batches->empty() || batches->back().texture != q.texture)
            batches->push_back({q.texture, out->size(), 0});
        const WorldTextVertex v[4] = {{at(q.p0.x, q.p0.y), q.uv0, q.color, normal},
                                      {at(q.p1.x, q.p0.y), {q.uv1.x, q.uv0.y}, q.color, normal},
                                      {at(q.p1.x, q.p1.y), q.uv1, q.color, normal},
                                      {at(q.p0.x, q.p1.y), {q.uv0.x, q.uv1.y}, q.color, normal}};
        // Two triangles over the corners 0-1-2 and 0-2-3. The batch's first and count are in
        // vertices, as glDrawArrays wants them.
        out->insert(out->end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        batches->back().count += 6;
    }
    return true;
}

// Lays out and draws one text with the text program DrawPass has made current. Everything that can
// end early comes before the first GL call, so a text seen from behind changes no state.
void SceneRenderer::DrawText(const WorldTextDraw& text, const glm::vec3& eye) {
    if (!fonts_) return;
    glyphs_.clear();
    fonts_->Layout(text.text, &glyphs_, true);
    textVertices_.clear();
    textBatches_.clear();
    if (!PlaceWorldText(text, glyphs_, eye, &textVertices_, &textBatches_)) return;
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    const size_t bytes = textVertices_.size() * sizeof(WorldTextVertex);
    if (bytes > textCapacity_) {
        textCapacity_ = std::max(bytes, textCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), textVertices_.data());
    // Letters lie on the board they are painted on: pulled towards the eye in depth so they
    // never fight it; only their front side is drawn (PlaceWorldText checked it).
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -4.f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // One draw per batch, because the atlas texture can change between glyphs of the same text.
    glActiveTexture(GL_TEXTURE0);
    for (const WorldTextBatch& b : textBatches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    // Left on, the offset would also pull the see-through meshes and sprites drawn next towards
    // the eye.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

}  // namespace app
