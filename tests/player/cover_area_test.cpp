// Cover at a stop area with the character's real controllers: the area offers cover, the
// buttons take the body in and out, hits are ignored while in cover, and the walk's restart
// brings the body back to standing.
#include "PlayerFixture.h"
#include "platform/ui/Button.h"
#include "player/CoverButtons.h"
#include "player/PlayerCoverController.h"
#include "player/PlayerHealth.h"

namespace player_test {
namespace {

class CoverAreaTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Object* panel = tw.Create("CoverPanel");
        buttons = panel->AddComponent<CoverButtons>();
        buttons->coverInButton = tw.Create("CoverIn", panel)->AddComponent<Button>();
        buttons->coverOutButton = tw.Create("CoverOut", panel)->AddComponent<Button>();
        buttons->CloseCoverUI();
        MakeGameManager();
        MakePlayer([&](PlayerController* pc) {
            Object* o = pc->GetObject();
            body = tw.Create("Body", o);
            Object* standing = tw.Create("StandingPose", o);
            cover->character = body;
            cover->characterDefaultPose = standing;
        });
        pose = tw.Create("CoverSpot");
        pose->transform().SetPosition({1.5f, -0.8f, 10.5f});
        stop = MakeStop("Stop1", 10.f, 0.f, [&](StopBox* s) {
            s->CanCover = true;
            s->CoverReferencePose = pose;
        });
        MakeGroup("Group1", stop, 1);
    }
    bool Shown(const Ref<Button>& b) const { return b->GetObject()->ActiveSelf(); }
    bool AtPose(Object* target) const {
        return glm::distance(body->transform().Position(), target->transform().Position()) < 1e-3f;
    }
    void WalkIn() {
        StartWalking();
        ASSERT_TRUE(StepUntil([&] { return controller->canCover; }, 5.f));
        tw.Advance(0.2f);  // the turn to the area's pose and the combat opening
    }

    CoverButtons* buttons = nullptr;
    Object* body = nullptr;
    Object* pose = nullptr;
    StopBox* stop = nullptr;
};

TEST_F(CoverAreaTest, TheAreaOffersCoverAndHitsMissWhileInIt) {
    WalkIn();
    EXPECT_EQ(cover->currentCoverPose.Get(), pose);
    EXPECT_TRUE(Shown(buttons->coverInButton));
    EXPECT_FALSE(Shown(buttons->coverOutButton));

    buttons->coverInButton->onClick.Invoke();
    EXPECT_TRUE(controller->inCover);
    EXPECT_TRUE(arms->GetBool("Cover"));
    controller->DamagePlayer(30);
    EXPECT_EQ(health->playerHealth, 100);
    tw.Advance(0.55f);
    EXPECT_TRUE(AtPose(pose));
    EXPECT_EQ(bus.Count("UpdateEnemyRotation"), 1);
    controller->DamagePlayer(30);  // a whole slide later: still in cover
    EXPECT_EQ(health->playerHealth, 100);
    EXPECT_EQ(bus.Count("OnPlayerGetDamage"), 0);

    buttons->coverOutButton->onClick.Invoke();
    EXPECT_FALSE(controller->inCover);
    controller->DamagePlayer(30);
    EXPECT_EQ(health->playerHealth, 70);
    EXPECT_EQ(bus.Count("OnPlayerGetDamage"), 1);
}

// The area clears while the player hides: the walk leaves cover as the cover-out button does
// (so hits land again), without reopening combat on the way.
TEST_F(CoverAreaTest, ClearingTheAreaLeavesCoverForTheWalk) {
    WalkIn();
    buttons->CoverIn();
    tw.Advance(0.6f);
    ASSERT_TRUE(AtPose(pose));
    bus.Clear();
    stop->EnemyAreaClear();
    EXPECT_FALSE(Shown(buttons->coverInButton));
    EXPECT_FALSE(Shown(buttons->coverOutButton));
    tw.Advance(0.25f);
    EXPECT_TRUE(AtPose(cover->characterDefaultPose.Get()));  // the quick 0.2 s return
    ASSERT_TRUE(StepUntil([&] { return controller->isMoving; }, 3.f));
    EXPECT_FALSE(controller->canCover);
    EXPECT_FALSE(controller->inCover);
    EXPECT_EQ(bus.Count("OnCoverExit"), 1);
    EXPECT_FALSE(arms->GetBool("Cover"));
    EXPECT_FALSE(shooting->Enabled());
    controller->DamagePlayer(30);
    EXPECT_EQ(health->playerHealth, 70);
}

TEST_F(CoverAreaTest, AKillingHitThroughTheControllerFailsTheLevelOnce) {
    WalkIn();
    controller->DamagePlayer(60);
    controller->DamagePlayer(60);
    controller->DamagePlayer(60);
    EXPECT_EQ(health->playerHealth, 0);
    EXPECT_TRUE(controller->isDeath);
    EXPECT_EQ(bus.Count("OnPlayerDeath"), 1);
    EXPECT_EQ(bus.Count("OnFail"), 1);
    EXPECT_TRUE(arms->GetBool("Death"));
    EXPECT_TRUE(cameraRig->GetBool("Death"));
}

TEST_F(CoverAreaTest, TheCharacterTemplateCarriesHealthAndCover) {
    Object* p = tw.world.Instantiate("player/Player", vec3(0, 0, -20), quat(1, 0, 0, 0));
    ASSERT_NE(p, nullptr);
    auto* h = p->GetComponent<PlayerHealth>();
    auto* c = p->GetComponent<PlayerCoverController>();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(h->playerHealth, 100);
    EXPECT_EQ(c->character->Name(), "CameraHeight");
    EXPECT_EQ(c->characterDefaultPose->transform().Position(),
              c->character->transform().Position());
}

}  // namespace
}  // namespace player_test
