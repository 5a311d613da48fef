#pragma once
// What one frame draws, gathered from the world before any GL call: the camera, the sky,
// light and fog, the meshes, lines and particles, and the UI in draw order. All positions
// are in the engine's left-handed world axes; UI rectangles are screen pixels with the
// origin at the bottom-left.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/gl/Meshes.h"

namespace app {

struct CameraView {
    glm::vec3 position{0, 1.6f, -6.f};
    glm::quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.f;
    bool orthographic = false;
    float orthographicSize = 5.f;
};

struct PointLight {
    glm::vec3 position{0};
    glm::vec3 radiance{1};  // colour times intensity
    float range = 10.f;
};

struct Environment {
    glm::vec3 skyTop{0.36f, 0.58f, 0.86f};
    glm::vec3 skyHorizon{0.98f, 0.82f, 0.62f};
    glm::vec3 skyGround{0.72f, 0.52f, 0.36f};
    glm::vec3 ambientSky{0.58f, 0.60f, 0.70f};
    glm::vec3 ambientGround{0.42f, 0.32f, 0.24f};
    glm::vec3 lightDirection{-0.45f, -0.75f, 0.5f};  // the way the light travels
    glm::vec3 lightColor{1.f, 0.93f, 0.80f};
    float lightIntensity = 1.f;
    bool fog = true;
    glm::vec3 fogColor{0.95f, 0.80f, 0.62f};
    int fogMode = 0;  // 0 linear, 1 exponential, 2 exponential squared
    float fogStart = 25.f;
    float fogEnd = 140.f;
    float fogDensity = 0.01f;
    std::vector<PointLight> pointLights;  // the four nearest the camera are used
};

struct MeshDraw {
    Shape shape = Shape::Box;
    glm::mat4 model{1};
    glm::vec4 color{1};
    float emission = 0.f;  // 0 lit, 1 unlit (glows at its own colour)
    // A soft round blot fading out from the centre (blob shadows under characters and props):
    // the flat side of a cylinder, plane or quad.
    bool softDisc = false;
    int layer = 0;
};

// A mesh whose vertices change every frame (blend shapes), flat triangle list.
struct DynamicMeshDraw {
    int layer = 0;
    std::vector<MeshVertex> vertices;
    glm::mat4 model{1};
    glm::vec4 color{1};
};

struct LineDraw {
    int layer = 0;
    std::vector<glm::vec3> points;  // world space
    glm::vec4 startColor{1}, endColor{1};
    float startWidth = 0.1f, endWidth = 0.1f;
};

struct Particle {
    glm::vec3 position{0};
    float size = 0.1f;
    float rotation = 0.f;  // degrees about the view axis
    glm::vec4 color{1};
};

struct ParticleDraw {
    int layer = 0;
    std::vector<Particle> particles;
    bool additive = false;
    int shape = 0;  // 0 soft disc, 1 square
};

// --- UI
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;  // pixels, bottom-left corner
};

// Images and texts are given in their own space (a rectangle around their pivot) with the
// matrix that takes that space to screen pixels, exactly as the UI lays them out; the
// matrix may rotate and scale (uniformly).
enum class UiShape { Rectangle, Diamond, Heart, Star };

struct UiImage {
    UiRect rect;
    glm::mat3 toScreen{1};
    glm::vec4 color{1};
    UiShape shape = UiShape::Rectangle;  // a rectangle may have round corners
    float cornerRadius = 0;              // own units; >= half the short side makes a pill or circle
    float outline = 0;                   // own units of border only (0 fills)
    bool filled = false;                 // draw only the fill amount
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.f;
    bool fillClockwise = true;
};

struct TextRun {
    std::string text;  // UTF-8
    glm::vec4 color{1};
    bool bold = false;
};

struct UiText {
    UiRect rect;
    glm::mat3 toScreen{1};
    std::vector<TextRun> runs;
    float pixelSize = 24.f;  // own units (the font size)
    int alignX = 1;          // 0 left, 1 centre, 2 right
    int alignY = 1;          // 0 bottom, 1 middle, 2 top
    bool wrap = true;
    bool bestFit = false;
    float minPixelSize = 8.f;
    float lineSpacing = 1.2f;  // lines apart, times the size
    bool shadow = false;
    int family = 0;  // 0 sans, 1 serif
};

struct UiItem {
    enum Kind { Image, Text } kind = Image;
    int index = 0;  // into images or texts
    // Clip rectangle (masks); w < 0 means none.
    UiRect clip{0, 0, -1, -1};
};

struct UiDrawList {
    std::vector<UiImage> images;
    std::vector<UiText> texts;
    std::vector<UiItem> items;
    void Add(const UiImage& i, UiRect clip = {0, 0, -1, -1}) {
        images.push_back(i);
        items.push_back({UiItem::Image, static_cast<int>(images.size()) - 1, clip});
    }
    void Add(const UiText& t, UiRect clip = {0, 0, -1, -1}) {
        texts.push_back(t);
        items.push_back({UiItem::Text, static_cast<int>(texts.size()) - 1, clip});
    }
    void Clear() {
        images.clear();
        texts.clear();
        items.clear();
    }
};

// Text standing in the world (TextMesh): laid out like a UI label at a fixed bake size
// around the object's origin (its rect is empty, so the alignment anchors the block there),
// then carried into the world by `model` at `worldPerPixel`.
struct WorldTextDraw {
    int layer = 0;
    glm::mat4 model{1};
    UiText text;              // runs, bake size, alignment; no wrapping
    float worldPerPixel = 0;  // world units per laid-out pixel
    float maxWidth = 0;       // world units; > 0 shrinks a wider text to it
    bool unlit = false;
};

// One camera's view of the scene, drawn in order (cameras by increasing depth).
struct CameraPass {
    CameraView camera;
    enum Clear { Sky, SolidColor, DepthOnly, Nothing } clear = Sky;
    glm::vec4 clearColor{0, 0, 0, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn
};

struct FrameData {
    std::vector<CameraPass> passes;  // none: the 3D view is black
    Environment environment;
    std::vector<MeshDraw> meshes;
    std::vector<DynamicMeshDraw> dynamicMeshes;
    std::vector<LineDraw> lines;
    std::vector<ParticleDraw> particles;
    std::vector<WorldTextDraw> texts;
    UiDrawList ui;
    void Clear() {
        passes.clear();
        environment.pointLights.clear();
        meshes.clear();
        dynamicMeshes.clear();
        lines.clear();
        particles.clear();
        texts.clear();
        ui.Clear();
    }
};

}  // namespace app
