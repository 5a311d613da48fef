// The back key: a stack of open panels, the exit panel at the top, the pause that goes with them.
#include <gtest/gtest.h>

#include "menu/BackKeyManager.h"
#include "menu/BackKeyPanel.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "support/UiTest.h"

using namespace platform;

// Drives a BackKeyManager with key presses and direct calls, then reads the outcome from the
// active state of the objects, the list of open panels and the global time scale. SetUp leaves the
// exit panel and two plain panels hidden, and runs one Step so the manager is live before the test
// body. PressBack pairs the key with a Step, so the checks after it see the key already handled.
class BackKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::AddCanvas(tw);
        back = tw.Make<BackKeyManager>("BackKey");
        exit = tw.Create("Exit");
        exit->SetActive(false);
        back->exitUI = exit;
        a = tw.Create("A");
        b = tw.Create("B");
        a->SetActive(false);
        b->SetActive(false);
        tw.Step();
    }
    // The time scale is static and some tests end with it at 0, so without this the next test
    // would start paused.
    void TearDown() override { Time::SetTimeScale(1.f); }
    void PressBack() {
        Input::KeyPress(Key::Back);
        tw.Step();
    }
    float Scale() const { return Time::TimeScale(); }

    test::TestWorld tw;
    BackKeyManager* back = nullptr;
    Object* exit = nullptr;
    Object* a = nullptr;
    Object* b = nullptr;
};

TEST_F(BackKeyTest, WithNothingOpenBackOpensTheExitPanelAndASecondPressClosesIt) {
    std::vector<bool> told;
    back->OnExitUIState.Listen([&](bool open) { told.push_back(open); });
    PressBack();
    EXPECT_TRUE(exit->ActiveSelf());
    EXPECT_EQ(Scale(), 0.f);
    PressBack();
    EXPECT_FALSE(exit->ActiveSelf());
    EXPECT_EQ(Scale(), 1.f);
    // One notification per change, in order: a repeated or missing one would alter the list.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(BackKeyTest, PanelsCloseMostRecentFirstAndTheGameResumesWithTheLast) {
    back->SetUI(a);
    back->SetUI(b);
    back->SetUI(b);  // registered once
    EXPECT_EQ(back->_openUIs.size(), 2u);
    EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf());
    PressBack();
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_TRUE(a->ActiveSelf());
    // Closing b leaves a registered, so the clock stays at 0 until the list is empty.
    EXPECT_EQ(Scale(), 0.f);
    PressBack();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(Scale(), 1.f);
    PressBack();  // nothing left: the exit panel
    EXPECT_TRUE(exit->ActiveSelf());
}

TEST_F(BackKeyTest, TheWithoutTimeVariantsLeaveTheClockAlone) {
    back->SetUI(a);
    back->RemoveUIWithoutTime(a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(Scale(), 0.f);  // still paused
    // Set by hand so the next check can tell whether SetUIWithoutTime pauses; a scale still at 0
    // would hide it.
    Time::SetTimeScale(1.f);
    back->SetUIWithoutTime(b);
    EXPECT_EQ(Scale(), 1.f);
    back->RemoveUI(a);  // not registered: nothing
    EXPECT_EQ(back->_openUIs.size(), 1u);
}

TEST_F(BackKeyTest, ClosingTheExitPanelResumesEvenWithPanelsStillOpen) {
    back->SetUI(a);
    back->OpenExitUI();
    EXPECT_EQ(back->Top(), exit);
    // Unlike closing b above a, this sets the scale to 1 although a is still open.
    back->CloseExitUI();
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(Scale(), 1.f);
}

TEST_F(BackKeyTest, AClosedManagerIgnoresTheKeyUntilOpenedAgain) {
    back->CloseManager();
    PressBack();
    EXPECT_FALSE(exit->ActiveSelf());
    back->OpenManager();
    PressBack();
    EXPECT_TRUE(exit->ActiveSelf());
}

TEST_F(BackKeyTest, WhenSomethingElseHoldsTheGameTheKeyIsNotOurs) {
    // The scale is 0 with no panel registered, which is how a foreign pause differs from the
    // manager's own.
    Time::SetTimeScale(0.f);  // an ad on screen
    PressBack();
    EXPECT_FALSE(exit->ActiveSelf());
    EXPECT_EQ(Scale(), 0.f);
}

TEST_F(BackKeyTest, APanelRegistersWhileShownAndBackPressesItsCloseButton) {
    Object* shop = tw.Create("Shop");
    shop->SetActive(false);
    auto* close = test::AddWidget<Button>(tw, shop, "Close", {100, 100}, {80, 80});
    int closes = 0;
    close->onClick.Listen([&] {
        ++closes;
        shop->SetActive(false);
    });
    auto* panel = shop->AddComponent<BackKeyPanel>();
    panel->closeButton = close;
    shop->SetActive(true);
    EXPECT_EQ(back->Top(), shop);
    // A lesson holding the player in the panel: back waits too.
    close->SetInteractable(false);
    PressBack();
    EXPECT_TRUE(shop->ActiveSelf());
    EXPECT_EQ(closes, 0);
    close->SetInteractable(true);
    // Back runs the button's onClick instead of hiding the shop itself: the listener hides it, and
    // hiding unregisters it.
    PressBack();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(shop->ActiveSelf());
    EXPECT_EQ(back->Top(), nullptr);
    // Hidden by its own button, it is forgotten as well.
    shop->SetActive(true);
    shop->SetActive(false);
    EXPECT_EQ(back->Top(), nullptr);
}

TEST_F(BackKeyTest, APausingPanelStopsTheGameWhileShown) {
    a->AddComponent<BackKeyPanel>()->pause = true;
    a->SetActive(true);
    EXPECT_EQ(Scale(), 0.f);
    a->SetActive(false);
    EXPECT_EQ(Scale(), 1.f);
}

TEST_F(BackKeyTest, APanelDestroyedWhileOpenIsForgotten) {
    back->SetUI(a);
    back->SetUI(b);
    // b was on top, so if its entry stayed, the single press would be spent on it and a would
    // remain open.
    Destroy(b);
    tw.Step();
    PressBack();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(Scale(), 1.f);
}
