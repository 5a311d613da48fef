/*
 * Copies what a frame needs out of the live scene into a plain FrameData, so that drawing need not
 * look at scene objects. GatherFrame empties the frame, walks the object tree once for meshes,
 * lines, particles, world text and lights, then fills in the environment, the camera passes and
 * the UI. The environment has to follow the walk, because the sun is picked from the lights met on
 * the way. Nothing is culled by camera here: draws carry their object's layer and passes their
 * mask.
 */
#include "app/gl/WorldGather.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "app/gl/Fonts.h"
#include "app/gl/FrameData.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModelImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"

namespace app {

namespace {

glm::vec3 Rgb(const platform::Color& c) {
    return {c.r, c.g, c.b};
}
glm::vec4 Rgba(const platform::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The undeformed triangles of each shape, for blend-shape meshes.
const std::vector<MeshVertex>& ShapeTriangles(Shape s) {
    // Filled on first use and kept for the life of the program. The array has a fixed size and a
    // filled entry is not rebuilt, so returned references stay valid. There is no lock, so calls
    // belong on one thread.
    static std::array<std::vector<MeshVertex>, static_cast<size_t>(Shape::Count)> cache;
    auto& v = cache[static_cast<size_t>(s)];
    if (v.empty()) v = BuildShape(s);
    return v;
}

// World text is laid out at this size in pixels, then scaled into the world; its atlases are
// mipmapped, so far signs stay smooth.
constexpr float kWorldTextPixels = 64.f;

// Material names with a meaning to the renderer.
constexpr const char* kBlobShadow = "BlobShadow";

// The state of one walk over the scene. It owns neither pointer: `sun` points at a light in the
// world and must be used before that world changes.
struct Gatherer {
    FrameData* frame;
    const platform::Light* sun = nullptr;

    void Mesh(const platform::Renderer& r, Shape shape, const platform::Object& o) {
        MeshDraw d;
        d.shape = shape;
        d.model = o.transform().LocalToWorldMatrix();
        d.color = Rgba(r.material.color);
        // A material is recognised as a blob shadow by its name alone, so renaming it would turn
        // the soft disc into an ordinary mesh.
        d.softDisc = r.material.name == kBlobShadow;
        // The low quality preset draws no blob shadows.
        if (d.softDisc && !platform::QualitySettings::Current().shadows) return;
        // Reads as (unlit or soft disc) ? 1 : 0; both show their own colour whatever the lights
        // do.
        d.emission = r.material.unlit || d.softDisc ? 1.f : 0.f;
        d.layer = o.Layer();
        frame->meshes.push_back(d);
    }

    void Skinned(const platform::SkinnedMeshRenderer& r, const platform::Object& o) {
        const Shape shape = ToShape(r.mesh);
        bool deformed = false;
        for (const auto& b : r.blendShapes)
            if (b.weight > 0.f) deformed = true;
        // With no positive weight the shape is undeformed and goes out as an ordinary mesh, which
        // spares copying its vertices each frame.
        if (!deformed) return Mesh(r, shape, o);
        DynamicMeshDraw d;
        d.layer = o.Layer();
        d.model = o.transform().LocalToWorldMatrix();
        d.color = Rgba(r.material.color);
        const auto& base = ShapeTriangles(shape);
        d.vertices.reserve(base.size());
        // Positions are deformed here on the CPU for every gathered frame; the normals are those
        // of the undeformed shape.
        for (const MeshVertex& v : base)
            d.vertices.push_back({r.DeformPoint(v.position), v.normal});
        frame->dynamicMeshes.push_back(std::move(d));
    }

    void Line(const platform::LineRenderer& l, const platform::Object& o) {
        const int n = l.PositionCount();
        // A single point spans no segment. The check also guarantees that front() below has
        // something to return.
        if (n < 2) return;
        LineDraw d;
        d.layer = o.Layer();
        d.points.reserve(static_cast<size_t>(n) + 1);
        for (int i = 0; i < n; ++i) d.points.push_back(l.GetWorldPosition(i));
        // Closes the loop by repeating its first point: 3 positions become 4 points and so 3
        // segments. The reserve above has room for it.
        if (l.loop) d.points.push_back(d.points.front());
        d.startWidth = l.startWidth * l.widthMultiplier;
        d.endWidth = l.endWidth * l.widthMultiplier;
        d.startColor = Rgba(l.startColor);
        d.endColor = Rgba(l.endColor);
        frame->lines.push_back(std::move(d));
    }

    void Particles(const platform::ParticleSystem& p, const platform::Object& o) {
        if (p.ParticleCount() == 0) return;
        ParticleDraw d;
        d.layer = o.Layer();
        d.particles.reserve(static_cast<size_t>(p.ParticleCount()));
        // The quality preset's share of the particles, spread evenly over the system.
        const float share = platform::QualitySettings::Current().particleFraction;
        // A running remainder that keeps a particle whenever it reaches 1. At a share of 0.5 every
        // second one passes; at 0.3 the first to pass is the fourth (0.3, 0.6, 0.9, 1.2), which
        // leaves 0.2 for the next.
        float kept = 0.f;
        for (const platform::Particle& q : p.Particles()) {
            if ((kept += share) < 1.f) continue;
            kept -= 1.f;
            Particle out;
            out.position = p.WorldPosition(q);
            out.size = p.SizeOf(q);
            out.color = Rgba(p.ColorOf(q));
            // Tested after the share is taken, so an invisible particle still uses up its turn and
            // the choice among the others does not shift as particles fade.
            if (out.color.w <= 0.f || out.size <= 0.f) continue;
            d.particles.push_back(out);
        }
        // Added even if the loop above kept nothing, so a draw may hold an empty list.
        frame->particles.push_back(std::move(d));
    }

    void Text(platform::TextMesh& t, const platform::Object& o) {
        // Written as a negation so that a size that is not a number is refused along with zero and
        // negative ones.
        if (t.text.empty() || !(t.characterSize > 0.f)) return;
        WorldTextDraw d;
        d.layer = o.Layer();
        d.model = o.transform().LocalToWorldMatrix();
        // Turns layout pixels into world units: a characterSize of 0.5 gives 0.5 / 64 = 0.0078125
        // per pixel, so text 64 pixels high ends up half a unit high.
        d.worldPerPixel = t.characterSize / kWorldTextPixels;
        d.maxWidth = t.maxWidth;
        d.unlit = t.unlit;
        // An empty rectangle at the origin: the alignment anchors the block of lines there.
        d.text.rect = {0, 0, 0, 0};
        d.text.pixelSize = kWorldTextPixels;
        // The rectangle has no width to wrap against; the limit on the line length travels
        // separately in maxWidth.
        d.text.wrap = false;
        d.text.lineSpacing = platform::kLineSpacing;
        d.text.family = static_cast<int>(t.font);
        const int a = static_cast<int>(t.alignment);
        // The alignment counts in rows of three, and the row is flipped for alignY: value 0 gives
        // (0, 2) and value 5 gives (2, 1).
        d.text.alignX = a % 3;
        d.text.alignY = 2 - a / 3;
        for (const platform::TextRun& run : t.Runs())
            d.text.runs.push_back({run.text, Rgba(run.color), run.bold});
        frame->texts.push_back(std::move(d));
    }

    // Point lights are all passed on, in the order of the walk. Any other type competes to be the
    // sun, where the strict comparison leaves the first one met in place among equals.
    void LightOf(const platform::Light& l) {
        if (l.type == platform::LightType::Point) {
            frame->environment.pointLights.push_back(
                {l.transform().Position(), l.Radiance(), l.range});
            return;
        }
        // The brightest directional light is the sun.
        if (!sun || l.intensity > sun->intensity) sun = &l;
    }

    void Visit(const platform::Object& o) {
        // Returns before the children are reached, so an inactive object hides its whole subtree.
        if (!o.ActiveInHierarchy()) return;
        for (const auto& c : o.Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            const platform::Component* comp = c.get();
            // The first cast that fits takes the component, so none is gathered twice. With a type
            // that derives from another one listed here, the derived one has to be tested first.
            if (auto* s = dynamic_cast<const platform::SkinnedMeshRenderer*>(comp))
                Skinned(*s, o);
            else if (auto* m = dynamic_cast<const platform::MeshRenderer*>(comp))
                Mesh(*m, ToShape(m->mesh), o);
            else if (auto* l = dynamic_cast<const platform::LineRenderer*>(comp))
                Line(*l, o);
            else if (auto* p = dynamic_cast<const platform::ParticleSystem*>(comp))
                Particles(*p, o);
            else if (auto* li = dynamic_cast<const platform::Light*>(comp))
                LightOf(*li);
            else if (auto* t = dynamic_cast<platform::TextMesh*>(c.get()))
                Text(*t, o);
        }
        // Depth first, with an object's own components ahead of those of its children; the order
        // of the lists in the frame follows from this.
        for (const platform::Transform* t : o.transform().Children()) Visit(*t->GetObject());
    }
};

// Either source may be missing, and then the fields it would set keep the defaults GatherFrame has
// just put there.
void GatherEnvironment(const platform::Light* sun, Environment* env) {
    const platform::RenderSettings* rs = platform::RenderSettings::Active();
    if (rs) {
        env->skyTop = Rgb(rs->skyTopColor);
        env->skyHorizon = env->skyGround = Rgb(rs->skyBottomColor);
        // One ambient colour, a little brighter from above than from below.
        const glm::vec3 a = Rgb(rs->ambientLight);
        // An ambient value of 0.4 becomes 0.46 from above and 0.30 from below.
        env->ambientSky = a * 1.15f;
        env->ambientGround = a * 0.75f;
        // Both the scene and the quality preset must allow fog; the other fog fields are copied
        // either way.
        env->fog = rs->fog && platform::QualitySettings::Current().fog;
        env->fogColor = Rgb(rs->fogColor);
        env->fogMode = rs->fogMode == platform::FogMode::Linear        ? 0
                       : rs->fogMode == platform::FogMode::Exponential ? 1
                                                                       : 2;
        env->fogStart = rs->fogStartDistance;
        env->fogEnd = rs->fogEndDistance;
        env->fogDensity = rs->fogDensity;
    }
    if (sun) {
        // The sun's colour and intensity are passed on separately, unlike a point light, which is
        // stored with its radiance.
        env->lightDirection = sun->Direction();
        env->lightColor = Rgb(sun->color);
        env->lightIntensity = sun->intensity;
    }
}

// Case matters here: `word` must be lower case too. It matches anywhere in the name, even inside a
// longer word.
bool Has(const std::string& lowerName, const char* word) {
    return lowerName.find(word) != std::string::npos;
}

// How a sprite name is drawn: the game has no picture files, so sprites are shapes drawn
// by name (see docs/window.md). Sizes are in the image's own units.
void StyleSprite(const std::string& sprite, const UiRect& r, UiImage* img) {
    // An image without a sprite stays a plain rectangle with sharp corners.
    if (sprite.empty()) return;
    std::string n = sprite;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for letters outside ASCII.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const float shortSide = std::min(r.w, r.h);
    // The first match decides the shape, so the order of the tests is part of the rules:
    // "coin_panel" becomes a round coin and not a panel.
    if (Has(n, "heart")) {
        img->shape = UiShape::Heart;
    } else if (Has(n, "star")) {
        img->shape = UiShape::Star;
    } else if (Has(n, "diamond") || Has(n, "gem")) {
        img->shape = UiShape::Diamond;
    } else if (Has(n, "circle") || Has(n, "dot") || Has(n, "coin") || Has(n, "gold") ||
               Has(n, "knob") || Has(n, "handle") || Has(n, "ring") || Has(n, "crosshair") ||
               Has(n, "round")) {
        // More than the largest possible radius on purpose: the shader cuts it to half the short
        // side, so a 40 x 40 image gets 20 and becomes a circle.
        img->cornerRadius = shortSide;
    } else if (Has(n, "pill")) {
        img->cornerRadius = shortSide * 0.5f;
    } else if (Has(n, "button") || Has(n, "panel") || Has(n, "frame") || Has(n, "bar") ||
               Has(n, "badge") || Has(n, "rounded") || Has(n, "box") || Has(n, "card")) {
        // Three tenths of the short side up to a limit: 60 gives 18, while 200 would give 60 and
        // is held at 28.
        img->cornerRadius = std::min(28.f, shortSide * 0.3f);
    }
    // Outside the chain above, so an outline can come on top of any shape. A ring is thus a circle
    // with an outline, 6 units thick when the short side is 60.
    if (Has(n, "ring") || Has(n, "outline") || Has(n, "crosshair"))
        img->outline = std::max(2.f, shortSide * 0.1f);
}

// Keeps the part of the matrix that acts in the plane: the x and y axes and, from the fourth
// column, the translation. Depth is dropped.
glm::mat3 ToMat3(const platform::mat4& m) {
    return glm::mat3(glm::vec3(m[0][0], m[0][1], 0.f), glm::vec3(m[1][0], m[1][1], 0.f),
                     glm::vec3(m[3][0], m[3][1], 1.f));
}

UiRect ToRect(const platform::UiRect& r) {
    return {r.min.x, r.min.y, r.Width(), r.Height()};
}

// A ModelImage draws its look; a sprite that names no look draws nothing (and says so once).
UiModel GatherModel(const platform::ModelImage& m, const platform::UiDrawItem& item,
                    const UiRect& rect) {
    UiModel out;
    out.rect = rect;
    out.toScreen = ToMat3(item.localToScreen);
    out.color = Rgba(item.color);
    out.yaw = m.yaw;
    // A spinning model is fitted at a fixed angle in place of its current yaw, so the fit does not
    // change as the yaw does.
    out.fitYaw = m.spin != 0.f ? 90.f : m.yaw;
    out.pitch = m.pitch;
    out.padding = m.padding;
    if (!m.sprite.empty()) {
        std::string why;
        out.look = platform::LookModel::Load(m.sprite, &why);
        // Holds the name that failed last, so a picture that fails frame after frame is reported
        // once and does not flood the log.
        static std::string warned;
        if (!out.look && warned != m.sprite) {
            warned = m.sprite;
            platform::Log::Warning("picture " + m.sprite + ": " + why);
        }
    }
    return out;
}

void GatherUi(platform::World& world, UiDrawList* ui) {
    auto* events = world.FindSystem<platform::EventSystem>();
    // The draw list comes from the event system, so a world without one has no UI.
    if (!events) return;
    for (const platform::UiDrawItem& item : events->DrawItems()) {
        platform::Graphic* g = item.graphic.Get();
        // The graphic is reached through a handle that can come back empty. Fully faded items are
        // dropped here too, before any text or model is prepared for them.
        if (!g || item.color.a <= 0.f) continue;
        // A width of -1 is the renderer's mark for no clipping; a zero rectangle would hide the
        // item instead.
        const UiRect clip = item.clipped ? ToRect(item.clip) : UiRect{0, 0, -1, -1};
        const UiRect rect = ToRect(item.localRect);
        if (item.kind == platform::GraphicKind::Image) {
            auto* image = static_cast<platform::Image*>(g);
            // A ModelImage is an Image as well and reports the same kind, so it must be caught
            // before the sprite handling below.
            if (auto* m = dynamic_cast<platform::ModelImage*>(image)) {
                ui->Add(GatherModel(*m, item, rect), clip);
                continue;
            }
            UiImage img;
            img.rect = rect;
            img.toScreen = ToMat3(item.localToScreen);
            img.color = Rgba(item.color);
            StyleSprite(image->sprite, rect, &img);
            // The fill is set apart from the shape, so a heart or a rounded bar can be partly
            // filled. Other image types leave `filled` at its default.
            if (image->imageType == platform::ImageType::Filled) {
                img.filled = true;
                img.fillAmount = image->FillAmount();
                img.fillOrigin = image->fillOrigin;
                img.fillClockwise = image->fillClockwise;
                img.fillMethod =
                    image->fillMethod == platform::FillMethod::Vertical    ? FillMethod::Vertical
                    : image->fillMethod == platform::FillMethod::Radial360 ? FillMethod::Radial360
                                                                           : FillMethod::Horizontal;
            }
            ui->Add(img, clip);
            continue;
        }
        // Everything that is not an image is taken for a Text. The cast is unchecked, so a new
        // kind of graphic needs its own branch above this line.
        auto* label = static_cast<platform::Text*>(g);
        UiText t;
        t.rect = rect;
        t.toScreen = ToMat3(item.localToScreen);
        // Still in the label's own units; the renderer multiplies it by the scale of toScreen when
        // it lays the text out.
        t.pixelSize = label->fontSize;
        t.wrap = label->wrap;
        t.family = static_cast<int>(label->font);
        t.lineSpacing = platform::kLineSpacing;
        const int a = static_cast<int>(label->alignment);
        t.alignX = a % 3;
        t.alignY = 2 - a / 3;
        // Runs in the label's own colour take the drawn (tinted, faded) colour; runs with a
        // colour tag keep theirs, faded by the canvas groups.
        const float groupAlpha = platform::CanvasGroup::EffectOn(item.object.Get()).alpha;
        for (const platform::TextRun& run : label->Runs()) {
            TextRun r;
            r.text = run.text;
            r.bold = run.bold;
            // Runs are told apart by comparing colours, so a tag that names the label's own colour
            // counts as untagged. A tagged run with alpha 1 in a group at 0.5 is drawn at 0.5.
            if (run.color == label->color)
                r.color = Rgba(item.color);
            else
                r.color =
                    glm::vec4(run.color.r, run.color.g, run.color.b, run.color.a * groupAlpha);
            t.runs.push_back(std::move(r));
        }
        ui->Add(t, clip);
    }
}

}  // namespace

void GatherFrame(platform::World& world, int width, int height, Fonts& fonts, FrameData* frame) {
    frame->Clear();
    // Replaced as a whole: point lights are appended during the walk, and settings of the last
    // frame must not linger when this world lacks a sun or render settings.
    frame->environment = Environment{};
    Gatherer g{frame};
    for (const platform::Object* root : world.Roots()) g.Visit(*root);
    GatherEnvironment(g.sun, &frame->environment);

    // Cameras draw in increasing depth; among equals, in the order they were enabled.
    std::vector<platform::Camera*> cameras = platform::Camera::AllCameras();
    // Works on a local list of pointers, so the sorting leaves the cameras' own order alone. The
    // sorted order becomes the order of the passes.
    std::stable_sort(
        cameras.begin(), cameras.end(),
        [](const platform::Camera* a, const platform::Camera* b) { return a->depth < b->depth; });
    for (const platform::Camera* c : cameras) {
        // The list of cameras is not tied to one world, so those of other worlds are skipped here,
        // along with disabled ones.
        if (!c->IsActiveAndEnabled() || c->GetObject()->GetWorld() != &world) continue;
        CameraPass pass;
        pass.camera.position = c->transform().Position();
        pass.camera.rotation = c->transform().Rotation();
        pass.camera.fieldOfView = c->fieldOfView;
        pass.camera.nearClip = c->nearClipPlane;
        pass.camera.farClip = c->farClipPlane;
        // Converted to unsigned so that a mask with all bits set, -1 as a signed number, keeps its
        // bits and can be tested bit by bit.
        pass.cullingMask = static_cast<uint32_t>(c->cullingMask);
        pass.clearColor = Rgba(c->backgroundColor);
        switch (c->clearFlags) {
            case platform::CameraClearFlags::Skybox:
                pass.clear = CameraPass::Sky;
                break;
            case platform::CameraClearFlags::SolidColor:
                pass.clear = CameraPass::SolidColor;
                break;
            case platform::CameraClearFlags::Depth:
                pass.clear = CameraPass::DepthOnly;
                break;
            case platform::CameraClearFlags::Nothing:
                pass.clear = CameraPass::Nothing;
                break;
        }
        frame->passes.push_back(pass);
    }
    // Gathered once per frame and not per camera, so the UI is there even when no camera is
    // enabled.
    GatherUi(world, &frame->ui);
    (void)width;
    (void)height;
    (void)fonts;
}

}  // namespace app
