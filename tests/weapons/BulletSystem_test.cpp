// The ammunition label and the reload button of the HUD.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"
#include "support/UiTest.h"
#include "weapons/BulletSystem.h"
#include "weapons/WeaponController.h"

namespace {

using namespace platform;

// Builds the gun, the label, the button and the BulletSystem that joins them, then lets one frame
// pass so the tests start from a settled screen. Members initialise in the order they are
// declared, so the world must stay first and the canvas must precede its two widgets.
struct Hud {
    test::TestWorld w;
    test::BusRecorder bus;
    WeaponController* gun = w.Make<WeaponController>("Player");
    Canvas* canvas = test::AddCanvas(w);
    Text* label = test::AddWidget<Text>(w, canvas->GetObject(), "Bullets", {200, 200}, {300, 100});
    Button* button =
        test::AddWidget<Button>(w, canvas->GetObject(), "Reload", {900, 200}, {200, 200});
    BulletSystem* bullets = nullptr;

    explicit Hud(int magazine, float reload = 1.f) {
        Weapon g;
        g.reloadTime = reload;
        g.fireCoolDown = 0.05f;
        g._weaponInfos.push_back({0, magazine, 30});
        gun->SetWeapon(&g);
        bullets = w.Make<BulletSystem>("BulletSystem");
        bullets->bulletText = label;
        bullets->reloadButton = button;
        w.Step();
    }
    void Fire() {
        // The event is raised without asking CanShoot, so a shot counts here whether or not the
        // gun would allow it.
        EventManager::OnShoot.Raise();
        w.Step(4);
    }
};

TEST(BulletSystem, LabelFollowsTheMagazineThroughAnAutomaticReload) {
    Hud hud(10, 1.f);
    EventManager::OnGameStart.Raise();
    EXPECT_EQ(hud.label->text, "10/10");
    EXPECT_FALSE(hud.button->interactable);  // a full magazine cannot be reloaded
    hud.Fire();
    EXPECT_EQ(hud.label->text, "9/10");
    EXPECT_TRUE(hud.button->interactable);
    // One shot is already gone, so nine more bring 10 down to 0, and the last starts the reload
    // with no call to Reload.
    for (int i = 0; i < 9; ++i) hud.Fire();
    EXPECT_TRUE(hud.gun->isReloading);
    EXPECT_EQ(hud.label->text, "0/10");
    hud.w.Advance(1.05f);
    EXPECT_EQ(hud.label->text, "10/10");
    EXPECT_FALSE(hud.button->interactable);
}

TEST(BulletSystem, TheReloadButtonReloadsAndClicks) {
    Hud hud(6, 0.5f);
    hud.Fire();
    hud.Fire();
    EXPECT_TRUE(hud.button->interactable);
    // The tap lands on the position the button was given. Two of six cartridges are spent by then,
    // so the button is enabled.
    hud.w.Tap(900, 200);
    EXPECT_TRUE(hud.gun->isReloading);
    EXPECT_EQ(hud.bus.Count("OnReload"), 1);
    EXPECT_EQ(hud.bus.Count("OnButtonClick"), 1);
    hud.w.Advance(0.6f);
    EXPECT_EQ(hud.label->text, "6/6");
    // Disabled with a full magazine: a tap does nothing.
    hud.w.Tap(900, 200);
    EXPECT_EQ(hud.bus.Count("OnReload"), 1);
    EXPECT_EQ(hud.bus.Count("OnButtonClick"), 1);
}

TEST(BulletSystem, ADisabledLabelIsNotUpdated) {
    Hud hud(10);
    EventManager::OnGameStart.Raise();
    hud.bullets->SetEnabled(false);
    hud.Fire();
    EXPECT_EQ(hud.label->text, "10/10");
    hud.bullets->SetEnabled(true);
    hud.Fire();
    // The shot fired while disabled still left the gun, so the label jumps from 10 to 8: it shows
    // the gun's count, not a tally of the shots it saw.
    EXPECT_EQ(hud.label->text, "8/10");
}

}  // namespace
