// Feature buttons of the main menu: unlock by completed levels, the lock, the pop-up once.
#include <gtest/gtest.h>

#include "core/LevelData.h"
#include "menu/BackKeyManager.h"
#include "menu/MenuButtons.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"
#include "support/UiTest.h"
#include "tutorial/MainMenuTutorial.h"

using namespace platform;

// Puts MenuButtons on an ordinary button, stores some progress, and follows the button from locked
// or unlocked state to click. The progress and the "already seen" flag both live in prefs and have
// to be written before the Step in which the component reads them. Clicks are made as taps at the
// button's screen centre, so they pass through the UI and its interactable state, and ownClicks
// shows whether the button's own listener ran.
class MenuButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelData::ClearCache();
        root = test::AddCanvas(tw)->GetObject();
        Time::SetTimeScale(1.f);
    }
    // A menu button as another feature authors it: its own click, plus the one component.
    MenuButtons* MakeButton(int openLevel, const char* name = "OutfitButton") {
        // The name matters: the pop-up's object name and its prefs key both end in it, and the
        // tests look them up with "OutfitButton".
        button = test::AddWidget<Button>(tw, root, name, {540, 300}, {400, 150});
        button->onClick.Listen([this] { ++ownClicks; });
        auto* menu = button->GetObject()->AddComponent<MenuButtons>();
        menu->_openLevel = openLevel;
        menu->featureName = "OUTFITS";
        return menu;
    }
    // Null as long as no pop-up was made; a closed one is still found, only inactive.
    Object* PopUp() { return tw.world.Find("Canvas/PopUpOutfitButton"); }

    test::TestWorld tw;
    Object* root = nullptr;
    Button* button = nullptr;
    int ownClicks = 0;
};

TEST_F(MenuButtonsTest, UnlocksOnceTheLevelBeforeItsOwnIsCompleted) {
    struct Case {
        int openLevel, played;
        bool unlocked;
    };
    // A button opens when its level is at most one above the last played: for level 5, played 3 is
    // too few and 4 is enough. Levels 0 and 1 are open from the start.
    for (Case c : {Case{0, 0, true}, Case{1, 0, true}, Case{5, 3, false}, Case{5, 4, true},
                   Case{3, 1, false}, Case{3, 2, true}}) {
        EXPECT_EQ(MenuButtons::Unlocks(c.openLevel, c.played), c.unlocked)
            << c.openLevel << " after " << c.played;
    }
}

TEST_F(MenuButtonsTest, ALockedButtonWearsTheLockAndItsClickNeverRuns) {
    PrefsStore::SetInt(LevelData::kPlayedLevelKey, 3);
    MenuButtons* menu = MakeButton(5);
    tw.Step();
    EXPECT_FALSE(menu->IsUnlocked());
    ASSERT_TRUE(menu->_lock);
    EXPECT_TRUE(menu->_lock->ActiveInHierarchy());
    ASSERT_TRUE(menu->_openLevelText);
    EXPECT_EQ(menu->_openLevelText->text, "完成LVL5");
    ASSERT_TRUE(menu->_canvasGroup);
    EXPECT_TRUE(menu->_canvasGroup->Enabled());
    EXPECT_FALSE(button->IsInteractable());
    tw.Step();
    vec2 at;
    ASSERT_TRUE(UiScreenCenter(button->GetObject(), &at));
    tw.Tap(at.x, at.y);
    EXPECT_EQ(ownClicks, 0);
    EXPECT_EQ(PopUp(), nullptr);
    // The flag must stay 0 while locked, or the pop-up would be skipped once the level is reached.
    EXPECT_EQ(PrefsStore::GetInt("IsShowPopUpOutfitButton", 0), 0);
}

TEST_F(MenuButtonsTest, AnUnlockedButtonAnnouncesItselfOncePerInstall) {
    PrefsStore::SetInt(LevelData::kPlayedLevelKey, 4);
    // Made before the button's first Step, so the pop-up has a manager to register with when it
    // opens.
    auto* back = tw.Make<BackKeyManager>("BackKey");
    MenuButtons* menu = MakeButton(5);
    tw.Step();
    EXPECT_TRUE(menu->IsUnlocked());
    EXPECT_TRUE(button->IsInteractable());
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_TRUE(PopUp()->ActiveInHierarchy());
    EXPECT_EQ(back->Top(), PopUp());  // the back key closes it
    // The flag is already 1 with the pop-up still open: it is stored on showing, not on closing.
    EXPECT_EQ(PrefsStore::GetInt("IsShowPopUpOutfitButton", 0), 1);
    Object* feature = tw.world.Find("Canvas/PopUpOutfitButton/Card/Feature");
    ASSERT_NE(feature, nullptr);
    EXPECT_NE(feature->GetComponent<Text>()->text.find("OUTFITS"), std::string::npos);
    // OK closes it and unregisters it.
    tw.Step();
    vec2 at;
    ASSERT_TRUE(UiScreenCenter(tw.world.Find("Canvas/PopUpOutfitButton/Card/CloseButton"), &at));
    tw.Tap(at.x, at.y);
    EXPECT_FALSE(PopUp()->ActiveSelf());
    EXPECT_EQ(back->Top(), nullptr);
    // The button's own click runs now.
    tw.Step();
    ASSERT_TRUE(UiScreenCenter(button->GetObject(), &at));
    tw.Tap(at.x, at.y);
    EXPECT_EQ(ownClicks, 1);
}

TEST_F(MenuButtonsTest, ThePopUpIsNotShownAgainAfterItWasSeen) {
    PrefsStore::SetInt(LevelData::kPlayedLevelKey, 4);
    // Progress is the same as in the test above, so this flag alone keeps the pop-up away.
    PrefsStore::SetInt("IsShowPopUpOutfitButton", 1);
    MakeButton(5);
    tw.Step();
    EXPECT_EQ(PopUp(), nullptr);
}

TEST_F(MenuButtonsTest, WithAPanelTheClickOpensItAndTellsTheBus) {
    Object* panel = tw.Create("Panel", root);
    panel->SetActive(false);
    MenuButtons* menu = MakeButton(0);
    menu->_panel = panel;
    // Marked as seen so that no pop-up opens over the button and takes the tap.
    PrefsStore::SetInt("IsShowPopUpOutfitButton", 1);
    test::BusRecorder bus;
    tw.Step(2);
    vec2 at;
    ASSERT_TRUE(UiScreenCenter(button->GetObject(), &at));
    tw.Tap(at.x, at.y);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(bus.Count("OnButtonClick"), 1);
    menu->ClosePanel();
    EXPECT_FALSE(panel->ActiveSelf());
    // ClosePanel sends the same event as the opening click, hence 2.
    EXPECT_EQ(bus.Count("OnButtonClick"), 2);
}
