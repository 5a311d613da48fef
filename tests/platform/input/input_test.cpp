// Input as the game reads it each frame: the pointer's down / held / up, fingers and their
// phases, the back key, and one press and one release per frame.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "support/TestWorld.h"

namespace {

using platform::Input;
using platform::Key;
using platform::TouchPhase;

// Frame by frame: "D" down this frame, "H" held, "U" up this frame, "-" none.
std::string PointerState() {
    // The two edges are tested before the held state, so a frame that is both an edge and held
    // reads as its edge, and each frame gives exactly one letter.
    if (Input::GetMouseButtonDown()) return "D";
    if (Input::GetMouseButtonUp()) return "U";
    if (Input::GetMouseButton()) return "H";
    return "-";
}

// Input is reached through static calls, so its state outlives each test. The fixture therefore
// clears it on the way out, and turns touch mode off in a separate step because a test here
// switches it on.
class InputTest : public ::testing::Test {
protected:
    test::TestWorld tw;  // resets the input state
    void TearDown() override {
        Input::Reset();
        Input::SetTouchMode(false);
    }
    // Starts n input frames and samples the pointer once in each. The world is not stepped, so the
    // string shows Input alone: its first letter is the first frame after the events sent before
    // the call.
    std::string Frames(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            s += PointerState();
        }
        return s;
    }
};

TEST_F(InputTest, PointerDownHeldUpEachForItsFrame) {
    Input::PointerMove({10, 20});
    Input::BeginFrame();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10, 20));
    EXPECT_EQ(PointerState(), "-");
    Input::PointerDown({30, 40});
    EXPECT_EQ(Frames(3), "DHH");
    EXPECT_EQ(Input::MousePosition(), glm::vec2(30, 40));
    Input::PointerMove({35, 45});
    // The release carries its own position, which replaces the move just before it: the pointer
    // ends at (50, 60), not (35, 45).
    Input::PointerUp({50, 60});
    EXPECT_EQ(Frames(2), "U-");
    EXPECT_EQ(Input::MousePosition(), glm::vec2(50, 60));
    EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "only the primary button";
}

TEST_F(InputTest, OnePressAndOneReleasePerFrame) {
    // Everything arrives between two frames: the game still sees each press and release.
    Input::PointerDown({1, 1});
    Input::PointerUp({1, 1});
    Input::PointerDown({2, 2});
    Input::PointerUp({3, 3});
    // Four events are waiting and each frame takes one press or release, so they spread over four
    // frames; the fifth has nothing left and reads "-".
    EXPECT_EQ(Frames(5), "DUDU-");
    EXPECT_EQ(Input::MousePosition(), glm::vec2(3, 3));
    // A release without a press, or a second press while held, changes nothing.
    Input::PointerUp({0, 0});
    EXPECT_EQ(Frames(1), "-");
    Input::PointerDown({0, 0});
    Input::PointerDown({0, 0});
    // Had the second press counted, a new "D" could show up; instead the first one simply stays
    // held.
    EXPECT_EQ(Frames(2), "DH");
}

TEST_F(InputTest, FingersGoThroughTheirPhases) {
    Input::FingerDown(0, {100, 100});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::FingerMove(0, {110, 95});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus the last frame's: 110 - 100 = 10 and 95 - 100 = -5.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, -5));
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(110, 95));
    // This release also moves the finger, from x 110 to 120. The frame still reads Ended, not
    // Moved, and carries the final position.
    Input::FingerUp(0, {120, 95});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(120, 95));
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0) << "an ended finger is gone the frame after";

    // GetTouch takes an index into the current touches, not a finger id: finger 3 is alone, so it
    // is read at index 0.
    Input::FingerDown(3, {5, 5});
    Input::BeginFrame();
    Input::FingerCancel(3);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range reads as an empty touch";
}

TEST_F(InputTest, FingersAreIndependentAndEachTakesOneChangePerFrame) {
    Input::FingerDown(0, {1, 1});
    Input::FingerUp(0, {2, 2});
    Input::FingerDown(0, {3, 3});
    // The finger's three waiting changes come out as Began, Ended, Began over three frames, with
    // no empty frame between the lift and the new touch.
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(3, 3));

    Input::FingerDown(1, {50, 50});
    Input::FingerMove(0, {4, 4});
    // The limit of one change per frame is per finger: finger 0's move and finger 1's press both
    // show in this one frame.
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(Input::Touches()[1].phase, TouchPhase::Began);
    EXPECT_EQ(Input::Touches()[1].fingerId, 1);

    // Moves and releases of fingers that are not down are ignored.
    Input::FingerMove(7, {0, 0});
    Input::FingerUp(8, {0, 0});
    Input::FingerCancel(9);
    Input::BeginFrame();
    // The count also shows that the unknown ids 7, 8 and 9 added no touches of their own.
    EXPECT_EQ(Input::TouchCount(), 2);
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
    Input::KeyPress(Key::Back);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    // A Back press also answers to Escape, so code may ask for either key.
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Fullscreen));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Back));
}

TEST_F(InputTest, ATapReachesTheGameInEitherMode) {
    // Reads input from Update, as a game component would. In pointer mode every update adds a
    // letter, so "DU" means the tap took exactly two updates. In touch mode an update without
    // touches adds nothing, and a phase other than Began or Ended would show as "?".
    struct Reader : platform::Component {
        std::string seen;
        void Update() override {
            if (Input::TouchSupported()) {
                for (const auto& t : Input::Touches())
                    seen += t.phase == TouchPhase::Began   ? "B"
                            : t.phase == TouchPhase::Ended ? "E"
                                                           : "?";
            } else {
                seen += PointerState();
            }
        }
    };
    auto* r = tw.Make<Reader>();
    tw.Tap(540, 960);
    EXPECT_EQ(r->seen, "DU");
    r->seen.clear();
    Input::SetTouchMode(true);
    tw.Tap(540, 960);
    EXPECT_EQ(r->seen, "BE");
}

TEST_F(InputTest, ResetForgetsEverything) {
    Input::PointerDown({1, 1});
    Input::FingerDown(0, {1, 1});
    Input::BeginFrame();
    // Sent after BeginFrame, so the key is still waiting while the pointer and finger are already
    // down. Reset has to drop both kinds of state.
    Input::KeyPress(Key::Back);
    Input::Reset();
    Input::BeginFrame();
    EXPECT_EQ(PointerState(), "-");
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKeyDown(Key::Back));
}

TEST(Screen, HeadlessReferenceSizeAndNoEmptyScreen) {
    EXPECT_EQ(platform::Screen::Width(), 1080);
    EXPECT_EQ(platform::Screen::Height(), 1920);
    // Zero and negative sizes are both raised to 1, so a division by width or height stays
    // defined.
    platform::Screen::SetSize(0, -5);
    EXPECT_EQ(platform::Screen::Width(), 1);
    EXPECT_EQ(platform::Screen::Height(), 1);
    // The size is static and this test has no fixture to restore it, so the reference size is put
    // back by hand for whatever runs next.
    platform::Screen::SetSize(1080, 1920);
}

}  // namespace
