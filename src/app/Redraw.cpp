/*
 * Picks the frames worth drawing: input is found by comparing with the previous call, then the
 * stored times decide, so InputThisFrame must run once per frame, ahead of ShouldDraw.
 */
#include "app/Redraw.h"

#include "platform/input/Input.h"
#include "platform/input/Screen.h"

namespace app {

bool RedrawPolicy::ShouldDraw(double now, bool paused, bool input) {
    if (input) lastInput_ = now;
    // Paused with no input since 10.0, a frame drawn at 12.0 lets the next one through at 12.25.
    const bool draw =
        !paused || now - lastInput_ < kAfterInput || now - lastDraw_ >= kPausedInterval;
    if (draw) lastDraw_ = now;
    return draw;
}

bool RedrawPolicy::InputThisFrame() {
    using platform::Input;
    const glm::vec2 pointer = Input::MousePosition();
    const glm::ivec2 screen(platform::Screen::Width(), platform::Screen::Height());
    const bool changed = pointer != pointer_ || screen != screen_;
    pointer_ = pointer;
    screen_ = screen;
    return changed || Input::GetMouseButtonDown() || Input::GetMouseButton() ||
           Input::GetMouseButtonUp() || Input::TouchCount() > 0 ||
           Input::GetKeyDown(platform::Key::Back);
}

}  // namespace app
