// The breakable cover crumbling under four Break() calls, built from its template.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "hud/UIManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneFile.h"
#include "player/BreakableCover.h"
#include "player/CoverButtons.h"
#include "player/PlayerController.h"
#include "player/PlayerCoverController.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

struct BrokenCoverStop {
    BrokenCoverStop() {
        Object* hud = tw.Create("UI");
        coverPanel = tw.Create("CoverButtons", hud);
        hud->AddComponent<UIManager>()->coverButton = coverPanel;
        player = tw.Make<PlayerController>("Player");
        player->canCover = true;
        cover = tw.world.Instantiate("cover/BreakableCover", vec3(0, 0, 5), quat(1, 0, 0, 0))
                    ->GetComponent<BreakableCover>();
        tw.Step();
    }
    // How many pieces of a group fall under physics.
    static int Released(const std::vector<Ref<Rigidbody>>& pieces) {
        int n = 0;
        for (const auto& p : pieces) n += p && !p->isKinematic;
        return n;
    }
    float Height(const char* brick) const {
        return cover->GetObject()->transform().Find(brick)->Position().y;
    }

    // Up while cover is offered; the HUD hides it once the cover is gone.
    bool CoverPanelShown() const { return coverPanel->ActiveSelf(); }
    test::TestWorld tw;
    test::BusRecorder bus;
    PlayerController* player = nullptr;
    BreakableCover* cover = nullptr;
    Object* coverPanel = nullptr;
};

TEST(BreakableCover, TheTemplateRegistersWithThePlayerAndHoldsItsTwelveBricks) {
    BrokenCoverStop s;
    ASSERT_NE(s.cover, nullptr);
    EXPECT_EQ(s.player->breakableCover.Get(), s.cover);
    EXPECT_EQ(s.cover->currentPhase, 1);
    ASSERT_EQ(s.cover->all.size(), 12u);
    EXPECT_EQ(s.cover->faz1.size(), 3u);
    EXPECT_EQ(BrokenCoverStop::Released(s.cover->all), 0);
    const float before = s.Height("Bricks/Brick00");
    s.tw.Advance(0.5f);
    EXPECT_EQ(s.Height("Bricks/Brick00"), before);  // held, though nothing is below
}

TEST(BreakableCover, EachBreakReleasesItsPhaseAndTheFourthThrowsThePlayerOut) {
    BrokenCoverStop s;
    struct Phase {
        int released;  // pieces of `all` falling after this Break()
        int nextPhase;
    } phases[] = {{3, 2}, {6, 3}, {9, 4}};
    for (const Phase& p : phases) {
        s.cover->Break();
        EXPECT_EQ(BrokenCoverStop::Released(s.cover->all), p.released);
        EXPECT_EQ(s.cover->currentPhase, p.nextPhase);
        EXPECT_TRUE(s.player->canCover);
        EXPECT_EQ(s.bus.Count("OnCoverExit"), 0);
    }
    EXPECT_EQ(BrokenCoverStop::Released(s.cover->faz1), 3);
    EXPECT_EQ(BrokenCoverStop::Released(s.cover->faz3), 3);
    const float bottom = s.Height("Bricks/Brick01");
    s.tw.Advance(0.3f);
    EXPECT_EQ(s.Height("Bricks/Brick01"), bottom);  // the bottom row still stands

    EXPECT_TRUE(s.CoverPanelShown());
    s.cover->Break();
    EXPECT_EQ(BrokenCoverStop::Released(s.cover->all), 12);
    EXPECT_FALSE(s.player->canCover);
    EXPECT_EQ(s.bus.Count("OnCoverExit"), 1);
    EXPECT_FALSE(s.CoverPanelShown());
    EXPECT_EQ(s.cover->currentPhase, 4);
    s.tw.Advance(0.3f);
    EXPECT_LT(s.Height("Bricks/Brick01"), bottom - 0.1f);  // nothing below: it falls
}

// The fourth Break() ends cover whatever the player did: already out by the button, it still
// raises OnCoverExit, and every later call does the same again.
TEST(BreakableCover, TheLastPhaseRepeatsEvenAfterThePlayerLeftCover) {
    BrokenCoverStop s;
    auto* buttons = s.tw.Make<CoverButtons>("CoverPanel");
    buttons->CoverIn();
    buttons->CoverOut();
    for (int i = 0; i < 3; ++i) s.cover->Break();
    s.bus.Clear();
    s.cover->Break();
    EXPECT_FALSE(s.CoverPanelShown());
    s.coverPanel->SetActive(true);
    s.cover->Break();
    EXPECT_FALSE(s.CoverPanelShown());
    EXPECT_EQ(s.bus.Count("OnCoverExit"), 2);
    EXPECT_EQ(s.cover->currentPhase, 4);
}

TEST(BreakableCover, APhaseBelowOneBreaksAsTheFirst) {
    BrokenCoverStop s;
    s.cover->currentPhase = 0;
    Registry::Call(s.cover->GetObject(), "Break", Value());
    EXPECT_EQ(BrokenCoverStop::Released(s.cover->faz1), 3);
    EXPECT_EQ(BrokenCoverStop::Released(s.cover->all), 3);
    EXPECT_EQ(s.cover->currentPhase, 2);
}

TEST(CoverTemplates, ThePlainCoverBuildsWithItsPose) {
    test::TestWorld tw;
    Object* cover = tw.world.Instantiate("cover/Cover", vec3(3, 0, 10), quat(1, 0, 0, 0));
    ASSERT_NE(cover, nullptr);
    Transform* pose = cover->transform().Find("CoverPose");
    ASSERT_NE(pose, nullptr);
    EXPECT_LT(pose->Position().z, 10.f);  // behind the wall, on the player's side
    EXPECT_GT(pose->Position().y, 0.f);
    EXPECT_LT(pose->Position().y, 1.1f);  // crouched below the top of the wall
}

}  // namespace
