// Ducking into cover and back out: the two HUD buttons, the slides between the standing and the
// cover pose, and the enemies' re-aim after each slide.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "hud/DynamiteCanvas.h"
#include "hud/UIManager.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Button.h"
#include "player/CoverButtons.h"
#include "player/PlayerCoverController.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"
#include "weapons/WeaponController.h"

using namespace platform;

namespace {

// The character standing at a stop area whose cover pose is 2 m to the right and turned 90°,
// with the HUD's cover panel holding both buttons and the dynamite button up (sticks left).
struct CoverStop {
    CoverStop() {
        DynamiteCanvas::SetCompletedDynamite(100);
        Object* hud = tw.Create("UI");
        hud->SetActive(false);
        auto* manager = hud->AddComponent<UIManager>();
        dynamite = tw.Create("DynamiteButton", hud);
        manager->dynamiteButton = dynamite;
        hud->SetActive(true);
        tw.Make<WeaponController>("Gun")->DynamiteCount = 3;

        Object* ui = tw.Create("CoverPanel");
        buttons = ui->AddComponent<CoverButtons>();
        Object* in = tw.Create("CoverIn", ui);
        Object* out = tw.Create("CoverOut", ui);
        buttons->coverInButton = in->AddComponent<Button>();
        buttons->coverOutButton = out->AddComponent<Button>();
        in->SetActive(false);
        out->SetActive(false);

        Object* player = tw.Create("Player");
        body = tw.Create("Body", player);
        standing = tw.Create("StandingPose", player);
        coverPose = tw.Create("CoverPose");
        coverPose->transform().SetPosition({2, 0, 0});
        coverPose->transform().SetEulerAngles({0, 90, 0});
        fallbackPose = tw.Create("DefaultCoverPose");
        fallbackPose->transform().SetPosition({-1, 0, 0});
        cover = player->AddComponent<PlayerCoverController>();
        cover->character = body;
        cover->characterDefaultPose = standing;
        cover->defaultCoverPosition = fallbackPose;
        tw.Step();  // starts: the cover controller finds the buttons
    }
    vec3 BodyAt() const { return body->transform().Position(); }
    bool Shown(const Ref<Button>& b) const { return b->GetObject()->ActiveSelf(); }

    test::TestWorld tw;
    test::BusRecorder bus;
    CoverButtons* buttons = nullptr;
    PlayerCoverController* cover = nullptr;
    Object* body = nullptr;
    Object* standing = nullptr;
    Object* coverPose = nullptr;
    Object* fallbackPose = nullptr;
    Object* dynamite = nullptr;  // the HUD's dynamite button
};

TEST(CoverButtons, EachButtonRaisesItsEventAndSwapsForTheOther) {
    CoverStop s;
    EXPECT_EQ(s.cover->coverButtons.Get(), s.buttons);  // found although its buttons are hidden
    s.cover->OpenCover();
    EXPECT_TRUE(s.Shown(s.buttons->coverInButton));
    EXPECT_FALSE(s.Shown(s.buttons->coverOutButton));

    s.buttons->coverInButton->onClick.Invoke();  // a click on the cover-in button
    EXPECT_EQ(s.bus.Names(), (std::vector<std::string>{"OnCoverIn", "OnButtonClick"}));
    EXPECT_FALSE(s.Shown(s.buttons->coverInButton));
    EXPECT_TRUE(s.Shown(s.buttons->coverOutButton));

    s.bus.Clear();
    s.buttons->coverOutButton->onClick.Invoke();
    EXPECT_EQ(s.bus.Names(), (std::vector<std::string>{"OnCoverExit", "OnButtonClick"}));
    EXPECT_TRUE(s.Shown(s.buttons->coverInButton));
    EXPECT_FALSE(s.Shown(s.buttons->coverOutButton));

    s.buttons->CloseCoverUI();
    EXPECT_FALSE(s.Shown(s.buttons->coverInButton));
    EXPECT_FALSE(s.Shown(s.buttons->coverOutButton));
}

TEST(PlayerCover, SlidesIntoTheAreasPoseAndReaimsTheEnemiesWhenThere) {
    CoverStop s;
    s.cover->SetCoverPosition(s.coverPose);
    s.buttons->CoverIn();
    EXPECT_FALSE(s.dynamite->ActiveSelf());  // no throwing from cover
    s.tw.Advance(0.25f);
    EXPECT_GT(s.BodyAt().x, 0.1f);
    EXPECT_LT(s.BodyAt().x, 1.99f);
    EXPECT_EQ(s.bus.Count("UpdateEnemyRotation"), 0);
    s.tw.Advance(0.27f);
    EXPECT_NEAR(s.BodyAt().x, 2.f, 1e-4f);
    EXPECT_NEAR(s.body->transform().EulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(s.bus.Count("UpdateEnemyRotation"), 1);

    s.buttons->CoverOut();
    EXPECT_TRUE(s.dynamite->ActiveSelf());
    s.tw.Advance(0.52f);
    EXPECT_NEAR(s.BodyAt().x, 0.f, 1e-4f);
    EXPECT_NEAR(s.body->transform().EulerAngles().y, 0.f, 1e-3f);
    EXPECT_EQ(s.bus.Count("UpdateEnemyRotation"), 2);
}

// Cover-out while still sliding in: the slide in stops where it is, the body slides back from
// there, and each of the two slides still re-aims the enemies half a second after it began.
TEST(PlayerCover, CoverOutDuringTheSlideInTurnsBackFromWhereTheBodyIs) {
    CoverStop s;
    s.cover->SetCoverPosition(s.coverPose);
    s.buttons->CoverIn();
    s.tw.Advance(0.25f);
    const float turnedAt = s.BodyAt().x;
    ASSERT_GT(turnedAt, 0.1f);
    s.buttons->CoverOut();
    s.tw.Step();
    EXPECT_LT(s.BodyAt().x, turnedAt);  // already on the way back, never further in

    float farthest = 0;
    for (int frame = 0; frame < 30; ++frame) {  // half a second
        s.tw.Step();
        farthest = std::max(farthest, s.BodyAt().x);
    }
    EXPECT_LT(farthest, turnedAt);
    EXPECT_NEAR(s.BodyAt().x, 0.f, 1e-4f);
    EXPECT_EQ(s.bus.Count("UpdateEnemyRotation"), 2);
}

TEST(PlayerCover, AnAreaWithoutAPoseUsesTheDefaultOne) {
    CoverStop s;
    s.cover->SetCoverPosition(nullptr);
    EXPECT_EQ(s.cover->currentCoverPose.Get(), s.fallbackPose);
    EXPECT_TRUE(s.tw.Logged("UsedDefaultCoverPose"));
    s.buttons->CoverIn();
    s.tw.Advance(0.52f);
    EXPECT_NEAR(s.BodyAt().x, -1.f, 1e-4f);
}

// Leaving the area: the cover UI closes, cover ends, and the quick 0.2 s return replaces the
// 0.5 s slide out.
TEST(PlayerCover, TheWalkStartReturnsToStandingInAFifthOfASecond) {
    CoverStop s;
    s.cover->SetCoverPosition(s.coverPose);
    s.cover->OpenCover();
    s.buttons->CoverIn();
    s.tw.Advance(0.6f);
    s.bus.Clear();

    s.cover->CloseCoverUI();
    s.cover->CoverExitForWalkStart();
    EXPECT_FALSE(s.Shown(s.buttons->coverInButton));
    EXPECT_FALSE(s.Shown(s.buttons->coverOutButton));
    EXPECT_TRUE(s.dynamite->ActiveSelf());
    s.tw.Advance(0.22f);
    EXPECT_NEAR(s.BodyAt().x, 0.f, 1e-4f);
    EXPECT_EQ(s.bus.Count("UpdateEnemyRotation"), 0);
    s.tw.Advance(0.3f);
    EXPECT_EQ(s.bus.Count("UpdateEnemyRotation"), 1);  // from the cover exit
}

TEST(PlayerCover, ADisabledControllerIgnoresTheCoverEvents) {
    CoverStop s;
    s.cover->SetCoverPosition(s.coverPose);
    s.cover->SetEnabled(false);
    EventManager::OnCoverIn.Raise();
    s.tw.Advance(0.6f);
    EXPECT_EQ(s.BodyAt(), vec3(0));
    EXPECT_TRUE(s.dynamite->ActiveSelf());
}

TEST(PlayerCover, SceneDataCallsTheCoverOperations) {
    CoverStop s;
    Registry::Call(s.cover->GetObject(), "SetCoverPosition", Value(s.coverPose));
    Registry::Call(s.buttons->GetObject(), "CoverIn", Value());
    s.tw.Advance(0.52f);
    EXPECT_NEAR(s.BodyAt().x, 2.f, 1e-4f);
}

}  // namespace
