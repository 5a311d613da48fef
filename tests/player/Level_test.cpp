// Chapter one's levels played headless: walk, stop facing each area's pose with its whole group
// in the camera's view, fell the group, walk on (past the kick doors), and win at the finish.
#include <set>

#include "PlayerFixture.h"
#include "bosses/BossController.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyStats.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/storage/Prefs.h"
#include "weapons/TrajectoryPredictor.h"
#include "weapons/WeaponController.h"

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
    // Taught before: the first tap starts it.
    platform::PrefsStore::SetInt("TutorialDoneLesson", 1);
    ASSERT_TRUE(tw.world.LoadScene(level + 1, &error)) << error;
    ASSERT_TRUE(StepUntil(
        [] { return GameManager::instance && GameManager::instance->isMainMenuOpened; }, 5.f));
    PlayerController* pc = PlayerController::instance.Get();
    ASSERT_TRUE(pc);

    int areas = 0;
    while (Find("Level/Stop" + std::to_string(areas + 1))) ++areas;
    EXPECT_GE(areas, 3);
    EXPECT_LE(areas, 5);
    // The finish area ends the level, or in a boss level the boss stop after the last group.
    Object* finish = Find("Level/Finish");
    Object* bossStop = Find("Level/BossStop");
    ASSERT_TRUE(finish || bossStop);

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
    if (bossStop) {
        ASSERT_TRUE(UntilCount("BossFightStart", 1, 40.f));
        EXPECT_EQ(bus.Count("OnWin"), 0);
        auto* boss = tw.world.FindObjectOfType<BossController>();
        ASSERT_TRUE(boss);
        boss->Damage(boss->Health, false);
    }
    ASSERT_TRUE(UntilCount("OnWin", 1, 30.f));
    if (finish) {
        EXPECT_TRUE(finish->GetComponent<StopBox>()->playerHasReached);
    }
    EXPECT_EQ(bus.Count("OnPlayerInStopArea"), areas + 1);  // the finish raises it too
    EXPECT_GE(bus.Count("OnStopForKick"), 1);
    EXPECT_EQ(bus.Count("OnFail"), 0);
    EXPECT_EQ(types.size(), 4u);  // every kind of enemy meets the player in every level
}

// At the first area, a stick in hand: an arc that lands among the group is found without
// looking up, its landing marker sits on the ground, the whole arc and the marker are on
// screen, and the thrown stick goes off on the ground and takes the group with it.
TEST_P(ChapterOneLevel, TheArcLandsOnTheGroundAmongTheFirstGroupAndStaysOnScreen) {
    const int level = GetParam();
    std::string error;
    platform::PrefsStore::SetInt("CompletedDynamiteCanvas", 100);
    ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
    ASSERT_TRUE(tw.world.LoadScene(level + 1, &error)) << error;
    ASSERT_TRUE(StepUntil(
        [] { return GameManager::instance && GameManager::instance->isMainMenuOpened; }, 5.f));
    tw.Tap(540, 700);
    ASSERT_TRUE(UntilCount("OnPlayerInStopArea", 1, 30.f));
    tw.Advance(0.4f);
    const auto members = Members(Find("Level/Enemies1"));
    vec3 centre(0);
    for (EnemyController* e : members) centre += e->transform().Position();
    centre /= static_cast<float>(members.size());

    WeaponController::instance->UsingDynamiteSkill();
    tw.Down(540, 1000);  // the press readies the stick; the arc comes up when it is drawn back
    tw.Advance(1.f);
    auto* predictor = tw.world.FindObjectOfType<TrajectoryPredictor>();
    ASSERT_TRUE(predictor && predictor->IsActiveAndEnabled());
    Camera* cam = Camera::Main();
    FPSCameraController* rig = tw.world.FindObjectOfType<FPSCameraController>();
    // The view turns with the held finger, as a player drags it.
    const auto look = [&](float pitch, float yaw) {
        const vec3 from = rig->startRotation;
        const float perPixel = rig->DegreesPerPixel();
        tw.Move(rig->startMousePosition.x + math::DeltaAngle(from.y, yaw) / perPixel,
                rig->startMousePosition.y + math::DeltaAngle(pitch, from.x) / perPixel);
        tw.Step();
    };
    const vec3 eye = cam->transform().Position();
    const float yaw = std::atan2(centre.x - eye.x, centre.z - eye.z) * math::kRad2Deg;
    const float want = glm::length(vec2(centre.x - eye.x, centre.z - eye.z));
    // From looking down to looking up, the first pitch whose arc reaches the group.
    float found = 999.f;
    for (float pitch = 30.f; pitch >= -30.f && found > 900.f; pitch -= 0.5f) {
        look(pitch, yaw);
        Object* marker = predictor->hitMarker.Get();
        if (!marker->ActiveInHierarchy()) continue;
        const vec3 m = marker->transform().Position();
        if (glm::length(vec2(m.x - eye.x, m.z - eye.z)) >= want) found = pitch;
    }
    ASSERT_LT(found, 900.f) << "no arc reaches the group";
    EXPECT_GT(found, -12.f);  // a far throw needs no look up into the sky
    Object* marker = predictor->hitMarker.Get();
    ASSERT_TRUE(marker->ActiveInHierarchy());
    EXPECT_NEAR(marker->transform().Position().y, TrajectoryPredictor::kMarkerOffset, 0.01f);
    const auto onScreen = [&](const vec3& p) {
        const vec3 v = cam->WorldToViewportPoint(p);
        return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
    };
    EXPECT_TRUE(onScreen(marker->transform().Position()));
    LineRenderer* arc = predictor->trajectoryLine.Get();
    for (int i = 1; i < arc->PositionCount(); ++i)
        EXPECT_TRUE(onScreen(arc->GetPosition(i))) << "arc point " << i;

    tw.Up();  // thrown
    ASSERT_TRUE(StepUntil([&] { return tw.world.FindByName("Explosion") != nullptr; }, 3.f));
    tw.Step();
    int felled = 0;
    for (EnemyController* e : members) felled += e->isDeath;
    EXPECT_GE(felled, 2);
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
