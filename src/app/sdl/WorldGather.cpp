/*
 * Empties the frame it is handed; the world, the size and the fonts play no part.
 */
#include "app/sdl/WorldGather.h"

#include "app/sdl/FrameData.h"
#include "app/sdl/Fonts.h"
#include "platform/scene/World.h"

namespace app {

void GatherFrame(platform::World& world, int width, int height, Fonts& fonts, FrameData* frame) {
    frame->Clear();
    (void)world;
    (void)width;
    (void)height;
    (void)fonts;
}

}  // namespace app
