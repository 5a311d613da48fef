#pragma once
// Whether the window draws this frame. A running game draws every frame. While the game is
// paused (time scale 0: the settings pause, the back-key panels) the picture changes only
// when the player does something, so the window draws on any input and for a moment after
// it (a pressed button's tint, a slider under the finger, a panel sliding in), and otherwise
// a few frames a second (for what moves on real time). The world still steps every frame, so
// input is read as quickly as ever.
#include <glm/glm.hpp>

namespace app {

class RedrawPolicy {
public:
    static constexpr double kAfterInput = 0.5;       // seconds of full rate after an input
    static constexpr double kPausedInterval = 0.25;  // between frames of a still pause

    // `now` is real time in seconds; `input` whether anything reached the game this frame.
    bool ShouldDraw(double now, bool paused, bool input);

    // The input of this frame as the game sees it (platform::Input and the screen size),
    // compared with the previous call: a press, a release, a held button, a finger, a key, a
    // pointer that moved or a window that changed size.
    bool InputThisFrame();

private:
    double lastDraw_ = -1e30, lastInput_ = -1e30;
    glm::vec2 pointer_{-1.f};
    glm::ivec2 screen_{-1};
};

}  // namespace app
