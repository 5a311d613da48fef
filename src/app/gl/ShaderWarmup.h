#pragma once
// Makes the driver ready for every shader variant a frame may use before a frame needs it.
//
// Linking a program is cheap; a software rasterizer (and many phone drivers) generates the
// machine code of a shader only when it is first drawn with, for the pipeline state of that
// draw (blending, depth writes, the target's format and samples). Done in the middle of a
// level (the first muzzle flash asks for the shaders with a point light) that stalls a frame
// for a third of a second. So the first frame drawn into a kind of target, and the first with
// a new fog mode, first draws a few tiny things with every variant in the states the real
// frame would use (all point-light counts, opaque, see-through and blob-shadow meshes,
// blend-shape meshes, lines, both kinds of particles, world text, the sky, every UI shape,
// text and a model picture). The real frame then clears the target and draws over it, so
// nothing of it is ever seen.
#include <vector>

#include "app/gl/FrameData.h"

namespace app {

class Fonts;
class SceneRenderer;
class UiRenderer;

// What of the scene a warm-up readies: the meshes, lines, particles and sky, and the world
// text (its own part: the first mipmapped atlas costs the driver as much as all the rest, and
// a level without signs never needs it).
enum WarmupParts : unsigned { kWarmScene = 1u, kWarmWorldText = 2u };

// The scene frames of a warm-up in `environment` (its sun and fog, without its point lights):
// one per number of point lights (0 to 4), each with every kind of thing of `parts` that the
// scene renderer draws, all so small that they cover hardly a pixel. Things within the
// lights' reach and one out of it, so both the lit and the unlit batches are drawn.
std::vector<FrameData> WarmupFrames(const Environment& environment, unsigned parts);
// The UI of a warm-up: a label, every image shape and a model picture, a pixel each.
UiDrawList WarmupUi();

class ShaderWarmup {
public:
    // Warms up what the bound framebuffer, of `width` x `height`, has not been warmed up for
    // yet: the UI shaders (when `ui` is given) and the scene's in the fog of `frame` (when
    // `scene` is given; its world text once a frame has some). Letters come from `fonts`, at
    // 8 pixels (atlases of their own, the same that any 8-pixel text of the game would use).
    // `target` tells the caller's kinds of framebuffer apart (the screen, a multisampled
    // one, ...): the driver's code depends on the target's format and samples. The caller
    // draws `frame` next, which clears the target first. Costs nothing once done.
    void Prepare(int target, const FrameData& frame, SceneRenderer* scene, UiRenderer* ui,
                 Fonts& fonts, int width, int height);
    // Milliseconds spent warming up so far, and how many times (for --verbose and benchmarks).
    double Milliseconds() const { return milliseconds_; }
    int Runs() const { return runs_; }

private:
    struct Done {
        int target;
        unsigned scene;  // bits of the fog variants readied, for meshes and the rest
        unsigned text;   // the same for world text
        bool ui;
    };
    std::vector<Done> done_;
    double milliseconds_ = 0;
    int runs_ = 0;
};

}  // namespace app
