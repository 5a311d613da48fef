// Chapter one's levels played headless: walk, stop facing each area's pose with its whole group
// in the camera's view, fell the group, walk on (past the kick doors), and win at the finish.
#include <set>

#include "PlayerFixture.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyStats.h"
#include "platform/render/Camera.h"

namespace player_test {
namespace {

class ChapterOneLevel : public ::testing::TestWithParam<int> {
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
    static std::vector<EnemyController*> Members(Object* group) {
        std::vector<EnemyController*> out;
        for (Transform* c : group->transform().Children())
            if (auto* e = c->GetObject()->GetComponent<EnemyController>()) out.push_back(e);
        return out;
    }
};

TEST_P(ChapterOneLevel, EveryAreaFacesItsGroupAndTheLevelIsWonOnceAllAreFelled) {
    const int level = GetParam();
    std::string error;
    ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
    ASSERT_TRUE(tw.world.LoadScene(level + 1, &error)) << error;
    ASSERT_TRUE(StepUntil(
        [] { return GameManager::instance && GameManager::instance->isMainMenuOpened; }, 5.f));
    PlayerController* pc = PlayerController::instance.Get();
    ASSERT_TRUE(pc);

    int areas = 0;
    while (Find("Level/Stop" + std::to_string(areas + 1))) ++areas;
    EXPECT_GE(areas, 3);
    EXPECT_LE(areas, 5);
    ASSERT_TRUE(Find("Level/Finish"));

    tw.Tap(540, 700);
    ASSERT_EQ(bus.Count("OnGameStart"), 1);
    std::set<EnemyTypes> types;
    for (int k = 1; k <= areas; ++k) {
        SCOPED_TRACE("area " + std::to_string(k));
        const std::string n = std::to_string(k);
        Object* stop = Find("Level/Stop" + n);
        Object* group = Find("Level/Enemies" + n);
        ASSERT_TRUE(stop && group);
        EXPECT_EQ(group->GetComponent<EnemyParent>()->stopBox.Get(), stop->GetComponent<StopBox>());
        EXPECT_EQ(stop->GetComponent<StopBox>()->EnemyParent.Get(),
                  group->GetComponent<EnemyParent>());

        ASSERT_TRUE(UntilCount("OnPlayerInStopArea", k, 30.f));
        // Once the turn to the pose is done (0.3 s), before the enemies start to close in.
        tw.Advance(0.4f);
        EXPECT_NEAR(PlayerYaw(), Yaw(stop->transform().Rotation()), 1.f);

        Camera* cam = Camera::Main();
        ASSERT_TRUE(cam);
        const auto members = Members(group);
        EXPECT_GE(members.size(), 2u);
        EXPECT_EQ(members.size(), group->transform().ChildCount());
        for (EnemyController* e : members) {
            SCOPED_TRACE(e->GetObject()->Name());
            const vec3 feet = e->transform().Position();
            EXPECT_NEAR(feet.y, 0.f, 0.05f);
            const vec3 v = cam->WorldToViewportPoint(feet + vec3(0, 1.15f, 0));
            EXPECT_GT(v.x, 0.02f);
            EXPECT_LT(v.x, 0.98f);
            EXPECT_GT(v.y, 0.1f);
            EXPECT_LT(v.y, 0.9f);
            EXPECT_GE(v.z, 8.f);
            EXPECT_LE(v.z, 20.f);
            types.insert(e->GetComponent<EnemyStats>()->enemyType);
        }
        for (EnemyController* e : members) e->Death(false);
        ASSERT_TRUE(UntilCount("OnPlayerExitStopArea", k, 3.f));
    }
    ASSERT_TRUE(UntilCount("OnWin", 1, 30.f));
    EXPECT_TRUE(Find("Level/Finish")->GetComponent<StopBox>()->playerHasReached);
    EXPECT_EQ(bus.Count("OnPlayerInStopArea"), areas + 1);  // the finish raises it too
    EXPECT_GE(bus.Count("OnStopForKick"), 1);
    EXPECT_EQ(bus.Count("OnFail"), 0);
    EXPECT_EQ(types.size(), 4u);  // every kind of enemy meets the player in every level
}

INSTANTIATE_TEST_SUITE_P(Levels, ChapterOneLevel, ::testing::Range(1, 6));

// The chapter gets harder level by level: more enemies, more health to shoot through, and
// the largest single area in the last level.
TEST(ChapterOneDifficulty, RisesLevelByLevel) {
    test::TestWorld tw;
    std::string error;
    ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
    int lastCount = 0;
    float lastHealth = 0.f;
    size_t largestArea[6] = {};
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(tw.world.LoadScene(level + 1, &error)) << error;
        tw.Step();
        int count = 0;
        float health = 0.f;
        for (int k = 1;; ++k) {
            Object* group = tw.world.Find("Level/Enemies" + std::to_string(k));
            if (!group) break;
            size_t here = 0;
            for (Transform* c : group->transform().Children()) {
                if (auto* s = c->GetObject()->GetComponent<EnemyStats>()) {
                    ++count;
                    ++here;
                    health += s->health;
                }
            }
            largestArea[level] = std::max(largestArea[level], here);
        }
        EXPECT_GT(count, lastCount);
        EXPECT_GT(health, lastHealth);
        lastCount = count;
        lastHealth = health;
    }
    for (int level = 1; level < 5; ++level) EXPECT_GT(largestArea[5], largestArea[level]);
}

}  // namespace
}  // namespace player_test
