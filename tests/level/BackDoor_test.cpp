// The first level's back door played headless: the kick stop hands it to the player, the kick
// leg's clip flings it away along the route, its glass shatters, and the walk goes on past it.
#include <functional>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "level/Door.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

class BackDoorTest : public ::testing::Test {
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
};

TEST_F(BackDoorTest, KickFlingsTheDoorAndShattersItsGlass) {
    std::string error;
    ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
    ASSERT_TRUE(tw.world.LoadScene(2, &error)) << error;
    ASSERT_TRUE(StepUntil(
        [] { return GameManager::instance && GameManager::instance->isMainMenuOpened; }, 5.f));
    Door* door = tw.world.Find("Level/Door1")->GetComponent<Door>();
    ASSERT_TRUE(door);
    Rigidbody* body = door->doorBody.Get();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_TRUE(door->haveGlass);
    EXPECT_FALSE(door->GlassBroken());
    const vec3 start = door->transform().Position();

    tw.Tap(540, 700);
    ASSERT_TRUE(UntilCount("OnPlayerInStopArea", 1, 10.f));
    for (Transform* t : tw.world.Find("Level/Enemies1")->transform().Children())
        t->GetObject()->GetComponent<EnemyController>()->Death(false);
    ASSERT_TRUE(UntilCount("OnStopForKick", 1, 10.f));
    PlayerController* pc = PlayerController::instance.Get();
    EXPECT_EQ(pc->currentDoor.Get(), door);
    tw.Advance(0.1f);
    EXPECT_TRUE(body->isKinematic) << "the foot has not landed yet";

    tw.Advance(0.5f);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(door->GetObject()->ActiveInHierarchy());
    tw.Advance(0.5f);
    const vec3 flung = door->transform().Position();
    EXPECT_GT(flung.z, start.z + 0.5f);  // away along the player's facing
    EXPECT_GT(flung.y, -0.5f);           // the yard holds it

    // No wall behind it: the glass goes at the timer's last call.
    StepUntil([&] { return door->GlassBroken(); }, door->breakTimer + Door::kGlassLastChance);
    EXPECT_TRUE(door->GlassBroken());
    EXPECT_TRUE(door->breakableGlass->ActiveSelf());
    EXPECT_FALSE(door->classicGlass->ActiveSelf());

    // The walk goes on past the door to the next area.
    ASSERT_TRUE(UntilCount("OnPlayerInStopArea", 2, 10.f));
    EXPECT_GT(pc->transform().Position().z, 25.f);
}

}  // namespace
