// Dynamite in hand: press to ready it (the arc shows once the hand is drawn back), release to
// throw; the count, the label and the gun follow. Input follows the shooting rules.
#include <gtest/gtest.h>

#include "hud/DynamiteCanvas.h"
#include "hud/UIManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"
#include "support/UiTest.h"
#include "weapons/Dynamite.h"
#include "weapons/TrajectoryManager.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponManager.h"

namespace {

using namespace platform;

class DynamiteTest : public ::testing::TestWithParam<bool> {
protected:
    DynamiteTest() {
        Input::SetTouchMode(GetParam());
        // The HUD's dynamite button, which the throw asks back (shown only with sticks left).
        DynamiteCanvas::SetCompletedDynamite(100);
        Object* hud = tw.Create("UI");
        button = tw.Create("DynamiteButton", hud);
        button->SetActive(false);
        hud->AddComponent<UIManager>()->dynamiteButton = button;

        Object* wall = tw.Create("Wall");
        wall->transform().SetPosition({0, 0, 12});
        wall->AddComponent<BoxCollider>()->size = {30, 30, 1};

        label = tw.Make<Text>("DynamiteLabel");
        gun = tw.Make<WeaponController>("Player");
        gun->dynamiteText = label;
        gunModel = tw.Create("Revolver");
        hand = tw.world.Instantiate("throwables/DynamiteInHand", vec3(0), quat(1, 0, 0, 0));
        auto* weapons = tw.Make<WeaponManager>("Weapons");
        weapons->weaponList.assign(16, gunModel);  // whichever gun is selected, it is this one
        weapons->dynamiteObject = hand;

        rig = tw.world.Instantiate("throwables/ThrowRig", vec3(0, 1.5f, 0), quat(1, 0, 0, 0));
        auto* manager = tw.Make<TrajectoryManager>("TrajectoryManager");
        manager->_projectileThrow = rig;
        tw.Step();
    }

    Dynamite* InHand() const { return hand->GetComponent<Dynamite>(); }
    Object* Thrown() const { return tw.world.FindByName("DynamiteStick"); }
    void Press() {
        tw.Down(540, 960);
        tw.Step();
    }
    void Release() {
        tw.Up();
        tw.Step();
    }

    test::TestWorld tw;
    test::BusRecorder bus;
    Text* label;
    WeaponController* gun;
    Object* gunModel;
    Object* hand;
    Object* rig;
    Object* button;
};

TEST_P(DynamiteTest, PressReadiesTheArcAndReleaseThrowsOneStick) {
    gun->UsingDynamiteSkill();
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_FALSE(gunModel->ActiveSelf());

    Press();
    EXPECT_FALSE(rig->ActiveSelf());  // the hand is still drawing back
    tw.Advance(0.5f);
    ASSERT_TRUE(rig->ActiveSelf());
    EXPECT_TRUE(InHand()->isPrepared);
    EXPECT_TRUE(rig->transform().Find("HitMarker")->GetObject()->ActiveSelf());  // the wall ahead

    Release();
    ASSERT_TRUE(Thrown());
    EXPECT_FALSE(rig->ActiveSelf());
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_TRUE(gunModel->ActiveSelf());
    EXPECT_EQ(gun->DynamiteCount, 0);
    EXPECT_EQ(label->text, "0/0");
    EXPECT_FALSE(gun->isDynamiteUsing);
    EXPECT_EQ(bus.Count("OnUsingDynamite"), 1);
    EXPECT_EQ(bus.Count("OnDynamiteThrowed"), 1);
    EXPECT_FALSE(button->ActiveSelf());  // no stick left to offer
    EXPECT_FALSE(tw.Logged("warning")) << tw.logs.front();
}

// A release before the hand was ready throws nothing and shows no arc; the next press starts
// over and throws once ready.
TEST_P(DynamiteTest, EarlyReleaseThrowsNothingAndTheNextPressStartsOver) {
    gun->UsingDynamiteSkill();
    Press();
    Release();
    tw.Advance(0.5f);
    EXPECT_FALSE(rig->ActiveSelf());
    EXPECT_FALSE(InHand()->isPrepared);
    EXPECT_FALSE(Thrown());

    Press();
    tw.Advance(0.5f);
    EXPECT_TRUE(rig->ActiveSelf());
    Release();
    EXPECT_TRUE(Thrown());
    EXPECT_EQ(gun->DynamiteCount, 0);
}

// A press that starts on a UI element never readies the stick.
TEST_P(DynamiteTest, PressOverTheHudIsIgnored) {
    Object* canvas = test::AddCanvas(tw)->GetObject();
    test::AddRect(tw, canvas, "DynamiteButton", {540, 960}, {300, 300})
        ->GetObject()
        ->AddComponent<Image>();
    tw.Step();
    gun->UsingDynamiteSkill();
    Press();
    tw.Advance(0.5f);
    EXPECT_FALSE(rig->ActiveSelf());
    Release();
    EXPECT_FALSE(Thrown());
    EXPECT_EQ(gun->DynamiteCount, 1);
}

// Putting the stick away with the arc up (a cancel) takes the arc with it, keeps the stick
// and brings the gun back; the next time in hand it must be readied again.
TEST_P(DynamiteTest, CancelPutsTheStickAwayWithoutThrowing) {
    gun->DynamiteText();
    gun->UsingDynamiteSkill();
    Press();
    tw.Advance(0.5f);
    ASSERT_TRUE(rig->ActiveSelf());

    InHand()->DynamiteClose();
    tw.Step();
    EXPECT_FALSE(rig->ActiveSelf());
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_TRUE(gunModel->ActiveSelf());
    EXPECT_EQ(bus.Count("OnDynamiteThrowed"), 1);
    Release();
    EXPECT_FALSE(Thrown());
    EXPECT_EQ(gun->DynamiteCount, 1);
    EXPECT_EQ(label->text, "1/0");
    EXPECT_FALSE(button->ActiveSelf());

    gun->UsingDynamiteSkill();
    EXPECT_FALSE(InHand()->isPrepared);
    Press();
    Release();  // not ready yet
    EXPECT_FALSE(Thrown());
    EXPECT_FALSE(rig->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(PointerAndTouch, DynamiteTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Pointer"; });

}  // namespace
