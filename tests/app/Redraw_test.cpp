// When the window draws: every frame while the game runs, on input and a few times a second
// while it is paused.
#include <gtest/gtest.h>

#include "app/Redraw.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"

namespace {

using app::RedrawPolicy;

TEST(RedrawPolicy, PausedFramesAreDrawnOnInputAndAtALowRate) {
    struct Step {
        double t;
        bool paused, input, drawn;
    } steps[] = {
        {0.000, false, false, true},  // running: every frame
        {0.016, false, false, true},
        {0.033, true, true, true},   // the press that opened the pause
        {0.300, true, false, true},  // the moment after it is drawn in full
        {0.520, true, false, true},
        {0.540, true, false, false},  // a still pause...
        {0.700, true, false, false},
        {0.775, true, false, true},  // ...is drawn a few times a second
        {0.830, true, false, false},
        {0.900, true, true, true},  // a move of the pointer shows at once
        {1.390, true, false, true},
        {1.410, true, false, false},
        {1.420, false, false, true},  // play goes on: every frame again
        {1.430, false, false, true},
    };
    app::RedrawPolicy policy;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        EXPECT_EQ(policy.ShouldDraw(s.t, s.paused, s.input), s.drawn);
    }
}

TEST(RedrawPolicy, InputIsAnythingThatReachesTheGame) {
    using platform::Input;
    Input::Reset();
    platform::Screen::SetSize(540, 960);
    app::RedrawPolicy policy;
    Input::BeginFrame();
    policy.InputThisFrame();  // the first look takes the pointer and the screen as they are
    Input::BeginFrame();
    EXPECT_FALSE(policy.InputThisFrame());

    Input::PointerMove({10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(policy.InputThisFrame());
    Input::BeginFrame();
    EXPECT_FALSE(policy.InputThisFrame());

    Input::PointerDown({10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(policy.InputThisFrame());
    Input::BeginFrame();
    EXPECT_TRUE(policy.InputThisFrame());  // held
    Input::PointerUp({10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(policy.InputThisFrame());
    Input::BeginFrame();
    EXPECT_FALSE(policy.InputThisFrame());

    Input::KeyPress(platform::Key::Back);
    Input::BeginFrame();
    EXPECT_TRUE(policy.InputThisFrame());

    platform::Screen::SetSize(768, 1024);
    Input::BeginFrame();
    EXPECT_TRUE(policy.InputThisFrame());
    Input::BeginFrame();
    EXPECT_FALSE(policy.InputThisFrame());
    Input::Reset();
    platform::Screen::SetSize(1080, 1920);
}

}  // namespace
