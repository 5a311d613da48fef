/*
 * Gets shaders built and used before real drawing needs them, by drawing tiny throwaway content
 * through the ordinary renderers. Prepare looks up what the given target has already been warmed
 * for, draws only what is missing, then records it, so later calls for the same target and fog
 * mode return early. WarmupFrames builds the 3D content, one frame per point light count, and
 * WarmupUi builds the interface content. The work goes through the normal Draw calls, so it lands
 * in the bound framebuffer and has to come before the real frame.
 */
#include "app/gl/ShaderWarmup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "app/gl/Fonts.h"
#include "app/gl/SceneRenderer.h"
#include "app/gl/UiRenderer.h"
#include "platform/scene/Log.h"

namespace app {

namespace {

// Everything of a warm-up frame sits this far in front of its camera, a millimetre across:
// a fraction of a pixel, so the driver does all its per-draw work and shades next to nothing.
constexpr float kAhead = 5.f;
constexpr float kTiny = 1e-3f;
// Matches the four point light slots of SceneRenderer; the loop below includes both ends, so it
// yields five frames, for 0 to 4 lights.
constexpr int kMaxPointLights = 4;

glm::mat4 TinyAt(const glm::vec3& position) {
    return glm::scale(glm::translate(glm::mat4(1.f), position), glm::vec3(kTiny));
}

}  // namespace

std::vector<FrameData> WarmupFrames(const Environment& environment, unsigned parts) {
    std::vector<FrameData> frames(kMaxPointLights + 1);
    const glm::vec3 ahead(0.f, 0.f, kAhead);
    for (int lights = 0; lights <= kMaxPointLights; ++lights) {
        FrameData& f = frames[static_cast<size_t>(lights)];
        // The copied environment carries the fog settings that choose the shader variant; only its
        // lights are replaced, so that each frame has an exact count.
        f.environment = environment;
        f.environment.pointLights.clear();
        for (int i = 0; i < lights; ++i)
            f.environment.pointLights.push_back(
                {ahead + glm::vec3(0.01f * static_cast<float>(i), 0.f, 0.f), glm::vec3(1.f), 1.f});
        CameraPass pass;
        pass.camera.position = glm::vec3(0.f);
        pass.camera.rotation = glm::quat(1, 0, 0, 0);
        // The sky once; the other frames only clear depth.
        const bool scene = parts & kWarmScene;
        pass.clear = lights == 0 && scene ? CameraPass::Sky : CameraPass::DepthOnly;
        f.passes.push_back(pass);

        if (parts & kWarmWorldText) {
            WorldTextDraw text;
            text.model = glm::translate(glm::mat4(1.f), ahead);
            text.text.runs.push_back({"a", glm::vec4(1.f), false});
            text.text.pixelSize = 8.f;
            text.text.wrap = false;
            // One pixel becomes 0.0001 world units, so 8 pixel text is about 0.0008 units high,
            // below the size of the tiny meshes.
            text.worldPerPixel = kTiny * 0.1f;
            f.texts.push_back(text);
        }
        // When only world text is missing, the frames hold nothing but the text.
        if (!scene) continue;

        MeshDraw opaque;
        opaque.model = TinyAt(ahead);
        f.meshes.push_back(opaque);  // within the lights' reach
        MeshDraw far = opaque;
        // The lights sit near z = 5 with range 1, so a mesh at z = 400 is beyond them and takes
        // the variant without point lights, even in frames that have some.
        far.model = TinyAt(glm::vec3(0.f, 0.f, 400.f));
        f.meshes.push_back(far);  // out of it
        MeshDraw seeThrough = opaque;
        seeThrough.color.w = 0.5f;
        f.meshes.push_back(seeThrough);
        MeshDraw blob = opaque;
        blob.shape = Shape::Cylinder;
        blob.softDisc = true;
        f.meshes.push_back(blob);

        DynamicMeshDraw deformed;
        deformed.model = TinyAt(ahead);
        deformed.vertices = {
            {{0, 0, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {0, 0, -1}}};
        f.dynamicMeshes.push_back(deformed);

        LineDraw line;
        line.points = {ahead, ahead + glm::vec3(kTiny, 0.f, 0.f)};
        line.startWidth = line.endWidth = kTiny;
        f.lines.push_back(line);
        // Two draws cover both blend modes and both shapes: additive 0 pairs with shape 0,
        // additive 1 with shape 1. The other pairings are not drawn.
        for (int additive = 0; additive < 2; ++additive) {
            ParticleDraw p;
            p.additive = additive == 1;
            p.shape = additive;  // a soft disc and a square
            p.particles.push_back({ahead, kTiny, 0.f, glm::vec4(1.f)});
            f.particles.push_back(p);
        }
    }
    return frames;
}

UiDrawList WarmupUi() {
    UiDrawList list;
    UiText label;
    label.rect = {0, 0, 8, 8};
    label.runs.push_back({"a", glm::vec4(1.f), false});
    label.pixelSize = 8.f;
    list.Add(label);
    for (UiShape shape : {UiShape::Rectangle, UiShape::Diamond, UiShape::Heart, UiShape::Star}) {
        UiImage image;
        image.rect = {0, 0, 1, 1};
        image.shape = shape;
        list.Add(image);
    }
    UiModel model;
    model.rect = {0, 0, 2, 2};
    auto look = std::make_shared<platform::LookModel>();
    look->parts.push_back({});
    look->boundsMin = glm::vec3(-0.5f);
    look->boundsMax = glm::vec3(0.5f);
    model.look = std::move(look);
    list.Add(model);
    return list;
}

// The target number is only a key for the bookkeeping; the caller must have bound the matching
// framebuffer. Either renderer may be null, and its part then stays unmarked for a later call.
void ShaderWarmup::Prepare(int target, const FrameData& frame, SceneRenderer* scene, UiRenderer* ui,
                           Fonts& fonts, int width, int height) {
    auto at =
        std::find_if(done_.begin(), done_.end(), [&](const Done& d) { return d.target == target; });
    if (at == done_.end()) at = done_.insert(done_.end(), {target, 0u, 0u, false});
    Done& d = *at;
    const int fog = FogVariant(frame.environment);
    // One bit per fog mode: exponential fog, variant 2, gives 1 << 2 = 4. A change of fog mode
    // therefore warms the scene again.
    const unsigned fogBit = 1u << fog;
    unsigned parts = 0;
    if (scene && !(d.scene & fogBit)) parts |= kWarmScene;
    // World text waits until a frame really contains some, so scenes without it never pay for its
    // variants.
    if (scene && !frame.texts.empty() && !(d.text & fogBit)) parts |= kWarmWorldText;
    const bool warmUi = ui && !d.ui;
    if (!parts && !warmUi) return;

    const auto start = std::chrono::steady_clock::now();
    if (warmUi) ui->Draw(WarmupUi(), fonts, width, height);
    if (parts)
        for (const FrameData& f : WarmupFrames(frame.environment, parts))
            scene->Draw(f, fonts, width, height);
    d.ui = d.ui || warmUi;
    if (parts & kWarmScene) d.scene |= fogBit;
    if (parts & kWarmWorldText) d.text |= fogBit;
    // Time spent on the CPU in these calls; the driver may finish GPU work later.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    milliseconds_ += ms;
    ++runs_;
    char line[160];
    std::snprintf(line, sizeof line,
                  "shaders made ready for drawing target %d, fog %d%s%s in %.1f ms", target, fog,
                  warmUi ? ", UI" : "", (parts & kWarmWorldText) ? ", world text" : "", ms);
    platform::Log::Info(line);
}

}  // namespace app
