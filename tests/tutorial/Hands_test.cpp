// The main menu's pointing hands.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "support/TestWorld.h"
#include "support/UiTest.h"
#include "tutorial/MainMenuTutorial.h"

using namespace platform;

// Sets up two targets far apart on one canvas and the hands beside them. GoogleTest builds a new
// fixture for each test, so no hand position or pending repeat carries over.
class HandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = test::AddCanvas(tw)->GetObject();
        a = test::AddRect(tw, canvas, "A", {200, 300}, {100, 100})->GetObject();
        b = test::AddRect(tw, canvas, "B", {800, 1500}, {100, 100})->GetObject();
        Object* root = test::AddRect(tw, canvas, "Hands", {540, 960}, {10, 10})->GetObject();
        // Inactive while the component is added and wired, so that activating it at the end finds
        // the hands already set.
        root->SetActive(false);
        hands = root->AddComponent<MainMenuTutorial>();
        click = test::AddRect(tw, root, "Click", {540, 100}, {10, 10})->GetObject();
        swipe = test::AddRect(tw, root, "Swipe", {540, 100}, {10, 10})->GetObject();
        slide = tw.Create("Slide", swipe);
        click->SetActive(false);
        swipe->SetActive(false);
        slide->SetActive(false);
        swipeAnim = swipe->AddComponent<Animator>();
        swipeAnim->SetController("menu/SwipeHand");
        hands->_clickHand = click;
        hands->_swipeHand = swipe;
        hands->_swipeHandAnim = swipeAnim;
        hands->_slideText = slide;
        root->SetActive(true);
    }
    // Shows what a hand is attached to, since following a target is done by reparenting.
    Object* Parent(Object* o) { return o->transform().Parent()->GetObject(); }

    test::TestWorld tw;
    Object* canvas = nullptr;
    Object *a = nullptr, *b = nullptr, *click = nullptr, *swipe = nullptr, *slide = nullptr;
    MainMenuTutorial* hands = nullptr;
    Animator* swipeAnim = nullptr;
};

// Follows the cycle at three moments: at 0.8 s the hand has arrived and taps, at 3.9 s it is
// flying in again, and at 4.7 s it taps once more.
TEST_F(HandsTest, TheTappingHandFliesInTapsForThreeSecondsAndFliesInAgain) {
    hands->SetClickHand(a, true);
    EXPECT_TRUE(click->ActiveSelf());
    EXPECT_EQ(Parent(click), a);  // attached: it follows its target
    EXPECT_FALSE(hands->ClickHandTapping());
    tw.Advance(0.8f);
    EXPECT_TRUE(hands->ClickHandTapping());
    EXPECT_NEAR(glm::length(click->transform().Position() - a->transform().Position()), 0.f, 0.5f);
    tw.Advance(3.1f);  // the tapping is over: home, then in again
    EXPECT_FALSE(hands->ClickHandTapping());
    EXPECT_TRUE(click->ActiveSelf());
    EXPECT_EQ(Parent(click), a);
    tw.Advance(0.8f);
    EXPECT_TRUE(hands->ClickHandTapping());
}

// Eight seconds are longer than one fly-in and tapping cycle, so a repeat left over from the first
// target would show as the hand going back to `a`.
TEST_F(HandsTest, ANewTargetCancelsTheOldOnesRepeat) {
    hands->SetClickHand(a, true);
    tw.Advance(1.f);
    hands->SetClickHand(b, true);
    for (int i = 0; i < 8; ++i) {
        tw.Advance(1.f);
        EXPECT_EQ(hands->ClickTarget(), b);
        EXPECT_NE(Parent(click), a);
    }
}

TEST_F(HandsTest, AnAbsentTargetStopsTheRepeatAndLeavesTheHandsAsTheyAre) {
    hands->SetClickHand(a, true);
    tw.Advance(1.f);
    // Taken before the call, because the hand's rest position is expected to become the place
    // where it stood.
    const vec3 at = click->transform().Position();
    hands->SetClickHand(nullptr, true);
    EXPECT_FALSE(hands->ClickHandTapping());
    EXPECT_TRUE(click->ActiveSelf());
    EXPECT_EQ(hands->_defaultPosClickHand, at);  // where it stood is its rest now
    // Longer than a whole cycle, so a repeat that had survived would have had time to start.
    tw.Advance(5.f);
    EXPECT_FALSE(hands->ClickHandTapping());  // never comes back
    EXPECT_EQ(Parent(click), a);
}

// The two hands are not shown together: starting the swipe hides the tapping hand and takes it off
// its target. The slide text is still hidden at the start and on by 1.1 s, and the direction
// reaches the animator as its "Speed". Closing has to undo the hand, the text and the animator.
TEST_F(HandsTest, TheSwipingHandTakesOverAndSwipesTheGivenWay) {
    hands->SetClickHand(a, true);
    tw.Advance(1.f);
    hands->SetSwipeHand(b, -1.f);
    EXPECT_FALSE(click->ActiveSelf());
    EXPECT_EQ(Parent(click), hands->GetObject());  // back under the hands
    EXPECT_TRUE(swipe->ActiveSelf());
    EXPECT_FALSE(slide->ActiveSelf());
    tw.Advance(1.1f);
    EXPECT_TRUE(slide->ActiveSelf());
    EXPECT_EQ(swipeAnim->GetFloat("Speed"), -1.f);
    EXPECT_TRUE(swipeAnim->Enabled());
    hands->CloseHandSwipe();
    EXPECT_FALSE(swipe->ActiveSelf());
    EXPECT_FALSE(slide->ActiveSelf());
    EXPECT_FALSE(swipeAnim->Enabled());
}
