#pragma once
// Turns the world's render components and UI into the frame data the renderer draws.
namespace platform {
class World;
}

namespace app {

struct FrameData;
class Fonts;

// Fills `frame` (cleared first) from the world for a drawable of the given size.
void GatherFrame(platform::World& world, int width, int height, Fonts& fonts, FrameData* frame);

}  // namespace app
