// The first level played headless: walk, stop facing the area's pose, clear it by its scene
// action, walk on past the kick door and the glance, stop again, clear, and win at the finish.
#include "PlayerFixture.h"
#include "platform/ui/Button.h"

namespace player_test {
namespace {

class LevelPlayTest : public ::testing::Test {
protected:
    test::TestWorld tw;
    test::BusRecorder bus;

    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / tw.dt) + 1; ++i) {
            if (done()) return true;
            tw.Step();
        }
        return done();
    }
    bool UntilCount(const std::string& event, int n, float seconds) {
        return StepUntil([&] { return bus.Count(event) >= n; }, seconds);
    }
    Object* Find(const std::string& p) { return tw.world.Find(p); }
    float PlayerYaw() { return Yaw(PlayerController::instance->transform().Rotation()); }
    void Click(const std::string& p) {
        Object* o = Find(p);
        ASSERT_TRUE(o);
        o->GetComponent<Button>()->onClick.Invoke();
    }
};

TEST_F(LevelPlayTest, WalkStopClearWalkOnAndFinish) {
    std::string error;
    ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
    ASSERT_TRUE(tw.world.LoadScene(2, &error)) << error;
    ASSERT_TRUE(StepUntil(
        [] { return GameManager::instance && GameManager::instance->isMainMenuOpened; }, 5.f));
    PlayerController* pc = PlayerController::instance.Get();
    ASSERT_TRUE(pc);
    auto* follower = pc->GetComponent<RouteFollower>();
    tw.Tap(540, 700);
    ASSERT_EQ(bus.Count("OnGameStart"), 1);
    EXPECT_TRUE(pc->isMoving);

    // The saloon's porch.
    ASSERT_TRUE(UntilCount("OnPlayerInStopArea", 1, 10.f));
    tw.Advance(0.5f);
    EXPECT_FALSE(follower->Enabled());
    EXPECT_NEAR(PlayerYaw(), -13.f, 0.5f);
    const float z1 = pc->transform().Position().z;
    EXPECT_NEAR(z1, 9.f, 0.6f);
    Click("UI/ClearArea1");
    EXPECT_EQ(bus.Count("OnEnemyAreaClear"), 2);
    EXPECT_FALSE(Find("Level/Enemies1/Bandit")->ActiveSelf());
    ASSERT_TRUE(UntilCount("OnPlayerExitStopArea", 1, 2.f));
    EXPECT_NEAR(PlayerYaw(), 0.f, 3.f);  // back along the route

    // The door, then the glance, then the store's sacks (a cover area).
    ASSERT_TRUE(UntilCount("OnStopForKick", 1, 10.f));
    EXPECT_EQ(pc->currentDoor.Get(), Find("Level/BackDoor")->GetComponent<Door>());
    ASSERT_TRUE(UntilCount("OnPlayerInStopArea", 2, 10.f));
    EXPECT_GT(pc->transform().Position().z, 25.f);
    EXPECT_TRUE(pc->canCover);
    tw.Advance(0.5f);
    EXPECT_NEAR(PlayerYaw(), 30.f, 0.5f);
    EXPECT_EQ(bus.Count("OnWin"), 0);
    Click("UI/ClearArea2");
    ASSERT_TRUE(UntilCount("OnWin", 1, 10.f));
    EXPECT_TRUE(Find("Level/Finish")->GetComponent<StopBox>()->playerHasReached);
    EXPECT_EQ(bus.Count("OnFail"), 0);
    EXPECT_EQ(bus.Count("OnPlayerInStopArea"), 3);
}

}  // namespace
}  // namespace player_test
