#pragma once
// Draws the 3D part of a frame: sky gradient, lit opaque meshes (instanced by shape),
// blend-shape meshes, then the transparent things (see-through meshes, lines, particles)
// sorted back to front. Everything is fogged by distance.
#include <string>
#include <vector>

#include "app/gl/Fonts.h"
#include "app/gl/FrameData.h"
#include "app/gl/Gl.h"
#include "app/gl/Meshes.h"

namespace app {

// Matrices of the engine's left-handed camera, converted for OpenGL (which looks down -z).
struct ViewMatrices {
    glm::mat4 view{1};  // world -> GL eye space (z flipped)
    glm::mat4 projection{1};
    glm::mat4 viewProjection{1};
};
ViewMatrices MakeViewMatrices(const CameraView& camera, float aspect);

// No point of the shape lies farther than this from the origin of `model` (which may scale,
// shear or mirror).
float BoundingRadius(Shape shape, const glm::mat4& model);
// Whether a point light (xyz, range in w) may light anything within `radius` of `centre`:
// beyond its range a point light adds exactly nothing, so meshes it does not reach are drawn
// by the shader without it.
bool PointLightReaches(const glm::vec4& light, const glm::vec3& centre, float radius);

// World text as triangles in world space.
struct WorldTextVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 normal;  // xyz the side the text reads from, w 1 when unlit
};
struct WorldTextBatch {
    GLuint texture;  // the atlas of these glyphs
    size_t first, count;
};
// Carries the glyph quads of a world text (laid out in pixels around its origin) into the
// world: shrunk to its maxWidth when wider, placed by its model matrix, grouped by atlas.
// Adds nothing and returns false when the text's readable side faces away from `eye`.
bool PlaceWorldText(const WorldTextDraw& text, const std::vector<GlyphQuad>& quads,
                    const glm::vec3& eye, std::vector<WorldTextVertex>* out,
                    std::vector<WorldTextBatch>* batches);

// The GPU copies of the primitive meshes: one vertex buffer each, drawn instanced.
class MeshLibrary {
public:
    MeshLibrary() = default;
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;
    void Create();
    GLuint Vertices(Shape s) const { return vertices_[static_cast<int>(s)]; }
    GLuint Indices(Shape s) const { return indices_[static_cast<int>(s)]; }
    GLsizei IndexCount(Shape s) const { return counts_[static_cast<int>(s)]; }

private:
    GLuint vertices_[static_cast<int>(Shape::Count)] = {};
    GLuint indices_[static_cast<int>(Shape::Count)] = {};
    GLsizei counts_[static_cast<int>(Shape::Count)] = {};
};

// The fog variant the lit shaders are compiled for: 0 no fog, 1 linear, 2 exponential,
// 3 exponential squared.
int FogVariant(const Environment& environment);

struct Frustum;

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Create(std::string* error);
    // Draws into the bound framebuffer of the given size; world text takes its glyphs from
    // `fonts`.
    void Draw(const FrameData& frame, Fonts& fonts, int width, int height);
    // Meshes drawn in the last frame after culling (for the benchmark and tests).
    int DrawnMeshes() const { return drawnMeshes_; }
    // Shader variants built so far (tests: a warmed-up renderer builds none while playing).
    int VariantsBuilt() const {
        return meshVariants_.Built() + textVariants_.Built() + spriteVariants_.Built();
    }

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 params;  // emission, soft-disc 1/radius, soft disc in the xy plane, unused
    };
    struct Batch {
        Shape shape;
        bool mirrored;  // negative scale: the winding flips
        bool lit;       // within a point light's reach
        size_t first, count;
    };
    struct SpriteVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Transparent {
        float depth;
        int kind;  // 0 mesh, 1 line, 2 particle system, 3 world text
        int index;
    };
    void SetupInstanceAttribs(GLuint vao, size_t baseInstance);
    Instance MakeInstance(const MeshDraw& d) const;
    // The four point lights nearest the camera of a pass, and the fog mode of the frame: they
    // choose the variant of every lit shader.
    void ChooseLights(const FrameData& frame, const CameraPass& pass, const Frustum& frustum);
    // Whether a mesh within `radius` of `centre` may be lit by a chosen point light.
    bool ReachedByPointLight(const glm::vec3& centre, float radius) const;
    const gl::Program* MeshProgram(bool softDisc);
    const gl::Program* TextProgram();
    const gl::Program* SpriteProgram();
    const gl::Program* Variant(gl::ProgramVariants& v, int points, bool softDisc);
    void SetLightUniforms(const gl::Program& p, const FrameData& frame);
    void DrawPass(const FrameData& frame, const CameraPass& pass, int width, int height);
    void DrawText(const WorldTextDraw& text, const glm::vec3& eye);
    void SetCommonUniforms(const gl::Program& p, const FrameData& frame, const CameraPass& pass,
                           const ViewMatrices& m);
    void DrawSky(const FrameData& frame, const CameraPass& pass, const ViewMatrices& m);
    void AppendLine(const LineDraw& line, const glm::vec3& camPos);
    void AppendParticles(const ParticleDraw& p, const CameraView& camera);
    void FlushSprites(const gl::Program& program, int mode, bool additive);

    gl::Program skyProgram_;
    gl::ProgramVariants meshVariants_, textVariants_, spriteVariants_;
    int fogVariant_ = 1;  // 0 no fog, 1 linear, 2 exponential, 3 exponential squared
    int pointCount_ = 0;
    glm::vec4 pointPositions_[4]{};  // xyz, range
    glm::vec3 pointColors_[4]{};
    std::vector<std::pair<float, const PointLight*>> nearLights_;
    std::string variantError_;  // why the last variant did not build (reported once)
    MeshLibrary meshes_;
    GLuint shapeVao_[static_cast<int>(Shape::Count)] = {};
    GLuint dynamicVao_ = 0, dynamicVbo_ = 0;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint skyVao_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0;
    size_t spriteCapacity_ = 0;
    GLuint textVao_ = 0, textVbo_ = 0;
    size_t textCapacity_ = 0;
    Fonts* fonts_ = nullptr;  // during Draw

    std::vector<Instance> instances_;
    struct Order {
        int group;  // mirrored * Count + shape
        float depth;
        int index;
        bool operator<(const Order& o) const {
            return group != o.group ? group < o.group : depth < o.depth;
        }
    };
    std::vector<Order> order_;
    std::vector<Batch> batches_;
    std::vector<Transparent> transparent_;
    std::vector<std::pair<Transparent, size_t>> sortedTransparent_;
    std::vector<SpriteVertex> sprites_;
    std::vector<std::pair<float, int>> particleOrder_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<WorldTextVertex> textVertices_;
    std::vector<WorldTextBatch> textBatches_;
    int drawnMeshes_ = 0;
    bool depthClear_ = false;  // the depth buffer was just cleared
};

}  // namespace app
