// Shooting at a stop area: when a finger fires, how each style fires, and what a ray hit does.
#include <gtest/gtest.h>

#include <cmath>

#include "core/EventManager.h"
#include "enemies/EnemyHitPoint.h"
#include "enemies/ShootableObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Button.h"
#include "support/CombatRig.h"
#include "support/UiTest.h"

namespace {

using namespace platform;
using test::CombatRig;

// Who was hit, in what order, with which damage.
std::vector<std::string>* g_order = nullptr;

// Stands in for an enemy: records the damage each hit offers.
class RecordingHitPoint : public EnemyHitPoint {
public:
    std::vector<std::pair<float, float>> hits;
    // The base method is not called, so a hit changes nothing but these records. Both offered
    // damages are kept, since choosing between them is the hit point's job.
    void Hit(float body, float head) override {
        hits.push_back({body, head});
        // Null except while the receiver order test runs, so the other tests record no order.
        if (g_order) g_order->push_back("Hit");
    }
};

// The scene action a shootable prop runs.
class ShotProbe : public Component {
public:
    int shots = 0;
    void Shot() {
        ++shots;
        if (g_order) g_order->push_back("Shoot");
    }
};

}  // namespace

// The shoot event names its target by component and method text, so the probe has to be registered
// under those names before an action can run it.
RAILSHOT_COMPONENT(ShotProbe) {
    t.Op("Shot", &ShotProbe::Shot);
}

namespace {

// Pointer and touch devices take the same paths.
class EitherDevice : public ::testing::TestWithParam<bool> {
protected:
    // The tests set the mode again after building their rig, so it holds whatever the rig's
    // construction does to the input.
    void SetUp() override { Input::SetTouchMode(GetParam()); }
    // The mode is static and would outlive the test, so it goes back to pointer for whatever runs
    // next.
    void TearDown() override { Input::SetTouchMode(false); }
};

std::string DeviceName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Touch" : "Pointer";
}

TEST_P(EitherDevice, OneRayPerTapAndLiftNoneWhileTheFingerIsHeld) {
    // The numbers are a magazine of 10, a body damage of 30 and a cool-down of 0.1 s.
    CombatRig rig(ShootType::OneShot, 10, 30, 0.1f);
    Input::SetTouchMode(GetParam());
    rig.w.Down(200, 300);
    rig.w.Step(30);  // held still for half a second
    EXPECT_TRUE(rig.rays.empty());
    EXPECT_EQ(rig.bus.Count("OnShoot"), 0);
    rig.w.Up();
    rig.w.Step();
    ASSERT_EQ(rig.rays.size(), 1u);
    EXPECT_EQ(rig.bus.Count("OnShoot"), 1);
    EXPECT_EQ(rig.gun->currentBullet, 9);
    // Through the screen centre, whatever the finger's place.
    EXPECT_NEAR(rig.rays[0].ray.direction.x, 0.f, 1e-4f);
    // The finger was at (200, 300), well off centre, so a ray aimed at the finger would show a
    // sideways or vertical part here.
    EXPECT_NEAR(rig.rays[0].ray.direction.y, 0.f, 1e-4f);
    rig.w.Step(10);  // nothing more after the lift
    EXPECT_EQ(rig.rays.size(), 1u);
    rig.w.Advance(0.2f);  // the cool-down is over
    rig.w.Tap(600, 900);
    EXPECT_EQ(rig.rays.size(), 2u);
}

// The press starts on open screen and slides onto the button, so the place of the lift decides,
// not the place of the press.
TEST_P(EitherDevice, LiftOverUiFiresNothing) {
    CombatRig rig(ShootType::OneShot);
    Input::SetTouchMode(GetParam());
    Canvas* canvas = test::AddCanvas(rig.w);
    test::AddWidget<Button>(rig.w, canvas->GetObject(), "Reload", {900, 200}, {200, 200});
    rig.w.Step();
    rig.w.Down(500, 800);
    rig.w.Step();
    rig.w.Move(900, 200);
    rig.w.Step();
    rig.w.Up();
    rig.w.Step(2);
    EXPECT_TRUE(rig.rays.empty());
    EXPECT_EQ(rig.bus.Count("OnShoot"), 0);
    EXPECT_EQ(rig.gun->currentBullet, 10);
}

// The first tap must not start a cool-down or spend a round either: the tap right after the throw
// has to fire at once.
TEST_P(EitherDevice, DynamiteInHandFiresNothingUntilItIsThrown) {
    CombatRig rig(ShootType::OneShot);
    Input::SetTouchMode(GetParam());
    EventManager::OnUsingDynamite.Raise();
    rig.w.Tap(540, 960);
    EXPECT_TRUE(rig.rays.empty());
    EXPECT_EQ(rig.bus.Count("OnShoot"), 0);
    EventManager::OnDynamiteThrowed.Raise();
    rig.w.Tap(540, 960);
    EXPECT_EQ(rig.rays.size(), 1u);
}

// A one-shot gun ignores a lift over UI or with dynamite in hand, but a running stream must still
// be stopped there. Otherwise it would go on firing, or its stop event would be missing.
TEST_P(EitherDevice, AnAutomaticStreamEndsWhereverTheFingerLifts) {
    struct Case {
        const char* name;
        bool overUi;
        bool dynamite;
    } cases[] = {{"over a button", true, false}, {"with dynamite in hand", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatRig rig(ShootType::Automatic, 100, 30, 0.1f);
        Input::SetTouchMode(GetParam());
        Canvas* canvas = test::AddCanvas(rig.w);
        test::AddWidget<Button>(rig.w, canvas->GetObject(), "Cover", {900, 200}, {200, 200});
        rig.w.Step();
        rig.w.Down(500, 800);
        rig.w.Move(510, 800);
        rig.w.Step(10);
        ASSERT_FALSE(rig.rays.empty());
        if (c.dynamite) EventManager::OnUsingDynamite.Raise();
        if (c.overUi) rig.w.Move(900, 200);
        rig.w.Step();
        // Counted after the frame that took in the change, so a shot fired before the stream
        // noticed it is not blamed on the lift.
        const size_t fired = rig.rays.size();
        rig.w.Up();
        rig.w.Step();
        EXPECT_EQ(rig.bus.Count("MachineGunShootStop"), 1);
        // Ten frames are about 0.17 s, longer than the 0.1 s cool-down, so a stream still running
        // would add a ray.
        rig.w.Step(10);
        EXPECT_EQ(rig.rays.size(), fired);
    }
}

TEST(StopActionCombat, ACancelledFingerEndsAnAutomaticStreamWithoutFiring) {
    CombatRig rig(ShootType::Automatic, 100, 30, 0.1f);
    Input::SetTouchMode(true);
    rig.w.Down(500, 800);
    rig.w.Step(10);
    const size_t fired = rig.rays.size();
    // Without this the test would also pass for a stream that had not started.
    EXPECT_GT(fired, 0u);
    Input::FingerCancel(0);
    rig.w.Step(5);
    EXPECT_EQ(rig.bus.Count("MachineGunShootStop"), 1);
    EXPECT_EQ(rig.rays.size(), fired);
    Input::SetTouchMode(false);
}

// Runs each EitherDevice test twice, and DeviceName turns the flag into a readable suffix: false
// is Pointer, true is Touch.
INSTANTIATE_TEST_SUITE_P(Combat, EitherDevice, ::testing::Values(false, true), DeviceName);

// Each setup breaks one condition of a rig that could otherwise fire, so a failure points to the
// guard that let the shot through. The event count matters too: a blocked tap must not announce a
// shot that casts no ray.
TEST(StopActionCombat, NothingFiresUnlessTheLevelIsPlayableStartedAndTheSniperClosed) {
    struct Case {
        const char* name;
        void (*setUp)(CombatRig&);
    } cases[] = {
        {"not playable", [](CombatRig& r) { r.game->isGamePlayable = false; }},
        {"not started", [](CombatRig& r) { r.game->isGameStart = false; }},
        {"sniper open", [](CombatRig& r) { r.gun->sniperOpen = true; }},
        {"combat closed", [](CombatRig& r) { r.combat->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatRig rig(ShootType::OneShot);
        c.setUp(rig);
        rig.w.Tap(540, 960);
        EXPECT_TRUE(rig.rays.empty());
        EXPECT_EQ(rig.bus.Count("OnShoot"), 0);
    }
}

TEST(StopActionCombat, RefusedShotRaisesAndCastsNothing) {
    // A cool-down of 5 s is far longer than two taps take, so the second one is surely refused.
    CombatRig rig(ShootType::OneShot, 10, 30, 5.f);
    rig.w.Tap(540, 960);
    rig.w.Tap(540, 960);  // still cooling down
    EXPECT_EQ(rig.rays.size(), 1u);
    EXPECT_EQ(rig.bus.Count("OnShoot"), 1);
}

TEST(StopActionCombat, ShotgunBlastIsOneCartridgeAndFivePelletsOnTheEllipse) {
    CombatRig rig(ShootType::Shotgun, 6);
    rig.w.Tap(540, 960);
    ASSERT_EQ(rig.rays.size(), 5u);
    EXPECT_EQ(rig.bus.Count("OnShoot"), 1);
    // The blast takes one round from the magazine of 6, whatever the number of pellets.
    EXPECT_EQ(rig.gun->currentBullet, 5);
    const vec2 centre = StopActionCombat::ScreenCenter();
    // The radii are 3.5% of each screen side, so on a 1080 by 1920 screen they are 37.8 and 67.2
    // pixels.
    const float rx = 0.035f * Screen::Width(), ry = 0.035f * Screen::Height();
    for (const auto& r : rig.rays) {
        EXPECT_EQ(r.bulletsLeft, 5);  // counted before the first pellet
        // A point on the ray is projected back to pixels, and its offsets are divided by the
        // radii. The squares then sum to 1 on the ellipse itself, so a pellet landing inside it
        // fails as well.
        const vec3 screen = rig.camera->WorldToScreenPoint(r.ray.GetPoint(10.f));
        const float dx = (screen.x - centre.x) / rx, dy = (screen.y - centre.y) / ry;
        EXPECT_NEAR(dx * dx + dy * dy, 1.f, 1e-3f);
    }
}

TEST(StopActionCombat, BurstIsOneFlashThenFourRaysATenthApartEachCountedFirst) {
    // The 0.05 s cool-down is shorter than the gap between the burst's rays, so it doesn't set
    // their spacing.
    CombatRig rig(ShootType::Brust, 10, 30, 0.05f);
    Object* muzzle = rig.w.Create("Muzzle", rig.player);
    rig.gun->WeaponVFXSpawnPoint = muzzle;
    rig.gun->shootVFX = test::MemoryTemplate("Flash");
    rig.w.Tap(540, 960);
    // The four rays span 0.3 s; the rest of the wait would reveal a fifth.
    rig.w.Advance(0.5f);
    ASSERT_EQ(rig.rays.size(), 4u);
    EXPECT_EQ(rig.CountRoots("Flash"), 1);
    EXPECT_EQ(rig.bus.Count("OnShoot"), 4);
    for (size_t i = 0; i < rig.rays.size(); ++i) {
        EXPECT_EQ(rig.rays[i].shotsRaised, static_cast<int>(i) + 1);
        // The round is taken before its ray is cast: from a magazine of 10 the rays see 9, 8, 7
        // and 6 left.
        EXPECT_EQ(rig.rays[i].bulletsLeft, 9 - static_cast<int>(i));
        if (i > 0) {  // 0.1 s apart, to the frame
            EXPECT_NEAR(rig.rays[i].realTime - rig.rays[i - 1].realTime, 0.1, rig.w.dt + 1e-6);
        }
    }
}

TEST(StopActionCombat, BurstOutlastingTheMagazineFiresAllFourRays) {
    CombatRig rig(ShootType::Brust, 2, 30, 0.05f);
    rig.w.Tap(540, 960);
    rig.w.Advance(0.5f);
    EXPECT_EQ(rig.rays.size(), 4u);
    // The magazine of 2 reads 1, 0, -1 and -2 at the four rays: a started burst doesn't stop for
    // the empty magazine.
    EXPECT_EQ(rig.rays.back().bulletsLeft, -2);  // counted on below zero while reloading
    EXPECT_TRUE(rig.gun->isReloading);
}

TEST(StopActionCombat, AutomaticFiresAtItsCadenceWhileHeldAndStopsOnTheLift) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "pointer");
        CombatRig rig(ShootType::Automatic, 100, 30, 0.2f);
        Input::SetTouchMode(touch);
        Object* muzzle = rig.w.Create("Muzzle", rig.player);
        // Hidden beforehand, so the later ActiveSelf check proves that the stream switched it on.
        muzzle->SetActive(false);
        rig.gun->WeaponVFXSpawnPoint = muzzle;
        rig.w.Down(540, 960);
        rig.w.Advance(1.f);
        // One at once (the second frame of a touch), then one every 0.2 s (to the frame).
        ASSERT_GE(rig.rays.size(), 5u);
        // In one second, shots due at 0, 0.2, 0.4, 0.6 and 0.8 s make five; a sixth at 1.0 s may
        // or may not fall inside, depending on the frames.
        ASSERT_LE(rig.rays.size(), 6u);
        for (size_t i = 1; i < rig.rays.size(); ++i) {
            const double gap = rig.rays[i].realTime - rig.rays[i - 1].realTime;
            EXPECT_GE(gap, 0.2 - 1e-6);
            EXPECT_LE(gap, 0.2 + 2 * rig.w.dt);  // the cool-down ends after the frame's updates
        }
        EXPECT_EQ(rig.bus.Count("OnShoot"), static_cast<int>(rig.rays.size()));
        EXPECT_TRUE(muzzle->ActiveSelf());
        EXPECT_EQ(rig.bus.Count("MachineGunShootStop"), 0);
        rig.w.Up();
        rig.w.Step();
        EXPECT_EQ(rig.bus.Count("MachineGunShootStop"), 1);
        const size_t fired = rig.rays.size();
        rig.w.Advance(0.5f);
        EXPECT_EQ(rig.rays.size(), fired);
        Input::SetTouchMode(false);
    }
}

TEST(StopActionCombat, AutomaticStreamFiresAsFastAtAnyFrameRate) {
    // 0.07 s is no whole number of frames at these rates: a cool-down that ended with a frame
    // would fire every 0.1 s at 30 frames a second. Kept to its cadence, the stream fires
    // once at once and then every 0.07 s, each shot at most a frame late.
    constexpr float kCoolDown = 0.07f;
    for (float fps : {30.f, 45.f, 60.f, 120.f}) {
        SCOPED_TRACE(fps);
        CombatRig rig(ShootType::Automatic, 1000, 30, kCoolDown);
        rig.w.dt = 1.f / fps;
        rig.w.Down(540, 960);
        rig.w.Advance(2.2f);
        ASSERT_FALSE(rig.rays.empty());
        const double first = rig.rays.front().realTime;
        int inWindow = 0;
        // The window closes at 28.5 * 0.07 = 1.995 s. Shot 29 is due at 28 * 0.07 = 1.96 s and
        // still fits when a 30 fps frame (0.033 s) late, while shot 30 is due at 2.03 s. Lateness
        // that added up from shot to shot would push some out and lower the count.
        for (const test::CastRay& r : rig.rays) inWindow += r.realTime - first < 28.5 * kCoolDown;
        EXPECT_EQ(inWindow, 29);
    }
}

// The stop event belongs to the lift and not to the shots, so listeners get it even when the
// stream had nothing to fire.
TEST(StopActionCombat, AutomaticLiftRaisesStopEvenWithoutAShot) {
    CombatRig rig(ShootType::Automatic, 10, 30, 0.1f, 5.f);
    rig.gun->Reload();  // nothing can be fired
    rig.w.Down(540, 960);
    rig.w.Step(10);
    rig.w.Up();
    rig.w.Step();
    EXPECT_TRUE(rig.rays.empty());
    EXPECT_EQ(rig.bus.Count("MachineGunShootStop"), 1);
}

// An enemy standing 10 units ahead: a head collider (the hit point) and a body part below.
struct Enemy {
    Object* root;
    Object* head;
    Object* body;
    RecordingHitPoint* hitPoint;
};

Enemy PlaceEnemy(CombatRig& rig) {
    Enemy e;
    e.root = rig.w.Create("Enemy");
    // Placed before its children exist, so moving the root can't shift them.
    e.root->transform().SetPosition({0, -1, 10});
    e.body = rig.w.Create("Body", e.root);
    e.body->transform().SetLocalPosition({0, 0, 0});
    e.head = rig.Box("Head", {0, 0, 10}, vec3(0.5f), e.root);
    e.hitPoint = e.head->AddComponent<RecordingHitPoint>();
    e.hitPoint->hitPointType = HitPointType::Head;
    return e;
}

TEST(StopActionCombat, HeadHitDealsHeadDamageAndBleedsOnce0_2sLater) {
    CombatRig rig(ShootType::OneShot, 10, 30);
    rig.combat->bloodFX = {test::MemoryTemplate("SplashA"), test::MemoryTemplate("SplashB")};
    rig.combat->bloodAttachTemplate = test::MemoryTemplate("Decal");
    Enemy enemy = PlaceEnemy(rig);
    rig.w.Tap(540, 960);
    ASSERT_EQ(enemy.hitPoint->hits.size(), 1u);
    // The shot offers both values, here 30 for the body and 55 for the head, and leaves the choice
    // to the hit point.
    EXPECT_EQ(enemy.hitPoint->hits[0], (std::pair<float, float>{30.f, 55.f}));
    EXPECT_EQ(enemy.hitPoint->hits[0].second, static_cast<float>(rig.gun->damageHead));

    // Together with the frame since the lift this makes about 0.17 s, just short of the 0.2 s
    // delay; the 0.1 s added next goes past it.
    rig.w.Advance(0.15f);  // the tap's lift was one frame ago
    EXPECT_EQ(rig.CountRoots("SplashA"), 0);
    rig.w.Advance(0.1f);
    EXPECT_EQ(rig.CountRoots("SplashA"), 1);
    EXPECT_EQ(rig.CountRoots("SplashB"), 0);
    // The decal sits on the head (the part nearest the hit), lying flat on the surface.
    auto decals = enemy.head->transform().ChildCount();
    ASSERT_EQ(decals, 1u);
    Object* decal = enemy.head->transform().GetChild(0)->GetObject();
    EXPECT_EQ(decal->Name(), "Decal");
    const vec3 normal(0, 0, -1);
    // The decal's up axis follows the normal, whereas a wall impact turns its forward axis that
    // way. Templates for the two have to be built accordingly.
    EXPECT_NEAR(glm::dot(decal->transform().Up(), normal), 1.f, 1e-4f);
    EXPECT_NEAR(decal->transform().Position().z, 9.75f, 1e-3f);
    EXPECT_EQ(rig.combat->bloodDirection, normal);
    // The splash looks across the normal: yaw = atan2(nx, nz) + 270 = 90 degrees.
    Object* splash = rig.Roots("SplashA")[0];
    // For the normal (0, 0, -1), atan2 gives 180 degrees, and 180 + 270 = 450 is the same turn as
    // 90. DeltaAngle compares across that full turn.
    EXPECT_NEAR(math::DeltaAngle(splash->transform().EulerAngles().y, 90.f), 0.f, 1e-3f);
    rig.w.Advance(4.05f);
    EXPECT_EQ(enemy.head->transform().ChildCount(), 0u);  // the decal lives 4 s
}

// Three hits take A, B and then A again, which gives the counts of two and one.
TEST(StopActionCombat, BloodSplashesAreUsedInTurn) {
    CombatRig rig(ShootType::OneShot, 10, 30, 0.05f);
    rig.combat->bloodFX = {test::MemoryTemplate("SplashA"), test::MemoryTemplate("SplashB")};
    PlaceEnemy(rig);
    for (int i = 0; i < 3; ++i) {
        rig.w.Tap(540, 960);
        // Covers both the 0.05 s cool-down and the 0.2 s blood delay, so the splash has appeared
        // before the next tap.
        rig.w.Advance(0.3f);
    }
    EXPECT_EQ(rig.CountRoots("SplashA"), 2);
    EXPECT_EQ(rig.CountRoots("SplashB"), 1);
}

TEST(StopActionCombat, NoBloodEntriesStillHitsWithoutASplash) {
    CombatRig rig(ShootType::OneShot);
    Enemy enemy = PlaceEnemy(rig);
    // The index points past the empty list. The hit must still land, and the index must come back
    // to 0 instead of being used to read an entry.
    rig.combat->effectIdx = 7;  // damaged scene data
    rig.w.Tap(540, 960);
    rig.w.Advance(0.3f);
    EXPECT_EQ(enemy.hitPoint->hits.size(), 1u);
    EXPECT_EQ(rig.combat->effectIdx, 0);
}

TEST(StopActionCombat, WhatDiesMidRoutineIsLeftAlone) {
    {  // the enemy is gone before its blood comes: the splash, but no decal
        CombatRig rig(ShootType::OneShot);
        rig.combat->bloodFX = {test::MemoryTemplate("SplashA"), test::MemoryTemplate("SplashB")};
        rig.combat->bloodAttachTemplate = test::MemoryTemplate("Decal");
        Enemy enemy = PlaceEnemy(rig);
        rig.w.Tap(540, 960);
        // The hit has landed, but its blood is still 0.2 s away. The splash needs no enemy to
        // appear, while the decal needs a part to hang on.
        Destroy(enemy.root);
        rig.w.Advance(0.3f);
        EXPECT_EQ(rig.CountRoots("SplashA"), 1);
        EXPECT_EQ(rig.CountRoots("Decal"), 0);
    }
    {  // the character is gone mid-burst: the burst ends with it
        CombatRig rig(ShootType::Brust);
        rig.w.Tap(540, 960);
        ASSERT_EQ(rig.rays.size(), 1u);
        Destroy(rig.player);
        // Long enough for the other three rays of the burst, had it survived the character.
        rig.w.Advance(0.5f);
        EXPECT_EQ(rig.rays.size(), 1u);
    }
}

TEST(StopActionCombat, RayHitRunsEveryReceiverInOrderAndMarksAWall) {
    std::vector<std::string> order;
    // Points at a local vector, so it has to be cleared before the test can return.
    g_order = &order;
    CombatRig rig(ShootType::OneShot, 10, 40);
    rig.gun->bulletImpactTemplate = test::MemoryTemplate("Impact");
    Object* target = rig.Box("Target", {0, 0, 8}, {4, 4, 1});
    target->SetLayer(Layers::NameToLayer("Wall"));
    RecordingHitPoint* point = target->AddComponent<RecordingHitPoint>();
    ShootableObject* prop = target->AddComponent<ShootableObject>();
    ShotProbe* probe = target->AddComponent<ShotProbe>();
    // The action holds the target object, the component and method names, and an empty argument.
    prop->shootEvent.actions.push_back({target, "ShotProbe", "Shot", Value()});
    rig.w.Tap(540, 960);
    // Cleared ahead of the first ASSERT, since a failing one returns early and would leave the
    // pointer dangling.
    g_order = nullptr;
    EXPECT_EQ(order, (std::vector<std::string>{"Hit", "Shoot"}));
    ASSERT_EQ(point->hits.size(), 1u);
    EXPECT_EQ(point->hits[0], (std::pair<float, float>{40.f, 65.f}));  // a body point picks body
    EXPECT_EQ(probe->shots, 1);
    // The impact sits at the hit point looking along the normal.
    ASSERT_EQ(rig.CountRoots("Impact"), 1);
    Object* impact = rig.Roots("Impact")[0];
    // The box is 1 deep around z 8, so its front face is at 7.5.
    EXPECT_NEAR(impact->transform().Position().z, 7.5f, 1e-3f);
    EXPECT_NEAR(glm::dot(impact->transform().Forward(), vec3(0, 0, -1)), 1.f, 1e-4f);
}

TEST(StopActionCombat, OnlyWallsShowImpacts) {
    CombatRig rig(ShootType::OneShot);
    rig.gun->bulletImpactTemplate = test::MemoryTemplate("Impact");
    // The box is not put on the Wall layer, which is the one thing that should keep the impact
    // away.
    rig.Box("Crate", {0, 0, 8});
    rig.w.Tap(540, 960);
    EXPECT_EQ(rig.rays.size(), 1u);
    EXPECT_EQ(rig.CountRoots("Impact"), 0);
}

TEST(StopActionCombat, ProjectileGunLaunchesFromTheMuzzleAlongTheRayInsteadOfHitting) {
    CombatRig rig(ShootType::OneShot);
    Weapon w = test::MakeGun(ShootType::OneShot);
    w.isWeaponHaveProjectile = true;
    w.bulletSpeed = 30.f;
    // Gravity is off so that the velocity still equals direction times speed after the frames a
    // tap takes.
    w.bulletObject = test::MemoryTemplate(
        "Ball",
        nlohmann::json::parse(R"({"components": [{"type": "Rigidbody", "useGravity": false}]})"));
    rig.Arm(w);
    Object* spawn = rig.w.Create("BulletSpawn");
    // Set off the camera's axis on purpose: the ball flies parallel to the camera ray from here
    // and is not turned towards the point the ray hit.
    spawn->transform().SetPosition({0.3f, -0.2f, 0.5f});
    rig.gun->WeaponBulletSpawnPoint = spawn;
    Enemy enemy = PlaceEnemy(rig);

    rig.w.Tap(540, 960);
    // The ray does meet the enemy, but a projectile gun uses that hit to launch and deals no
    // damage by ray.
    EXPECT_TRUE(enemy.hitPoint->hits.empty());
    ASSERT_EQ(rig.CountRoots("Ball"), 1);
    Object* ball = rig.Roots("Ball")[0];
    const vec3 dir = rig.rays[0].ray.direction;
    EXPECT_NEAR(glm::dot(ball->transform().Forward(), dir), 1.f, 1e-4f);
    Rigidbody* body = ball->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(glm::length(body->Velocity() - dir * 30.f), 0.f, 1e-3f);

    // A ray that meets nothing launches nothing.
    enemy.root->SetActive(false);
    // Lets the cool-down pass, so the missing second ball is due to the empty ray and not to a
    // refused shot.
    rig.w.Advance(0.5f);
    rig.w.Tap(540, 960);
    EXPECT_EQ(rig.rays.size(), 2u);
    EXPECT_EQ(rig.CountRoots("Ball"), 1);
}

TEST(StopActionCombat, TheScreenCentreIsHalvedInIntegers) {
    test::ScreenSize odd(1081, 1921);
    // 1081 / 2 and 1921 / 2 drop their halves; float division would give 540.5 and 960.5.
    EXPECT_EQ(StopActionCombat::ScreenCenter(), vec2(540, 960));
}

TEST(StopActionCombat, GetNearestObjectSearchesTheWholeHierarchyWithin100Units) {
    test::TestWorld w;
    Object* root = w.Create("Root");
    Object* a = w.Create("A", root);
    Object* b = w.Create("B", a);
    Object* c = w.Create("C", root);
    // World positions are set from the top down, because moving a parent afterwards would carry
    // its children along.
    root->transform().SetPosition({0, 0, 0});
    a->transform().SetPosition({10, 0, 0});
    b->transform().SetPosition({20, 0, 0});
    c->transform().SetPosition({20, 0, 0});  // ties with B, found after it
    struct Case {
        vec3 point;
        Object* expected;
    } cases[] = {
        {{1, 0, 0}, root},   {{11, 0, 0}, a},        {{21, 0, 0}, b},
        {{119.9f, 0, 0}, b}, {{120, 0, 0}, nullptr},  // 100 away from the nearest: too far
    };
    // At x 21 both B and C are 1 away, and the first one found wins. At 119.9 B is 99.9 away and
    // still counts; at 120 it is exactly 100 away, so the limit itself is excluded.
    for (const Case& k : cases)
        EXPECT_EQ(StopActionCombat::GetNearestObject(root, k.point), k.expected) << k.point.x;
    EXPECT_EQ(StopActionCombat::GetNearestObject(nullptr, {}), nullptr);
}

TEST(StopActionCombat, TheAimingRigIsEnabledAndDisabledWithCombat) {
    CombatRig rig;
    EXPECT_TRUE(rig.aim->Enabled());
    rig.combat->SetEnabled(false);
    EXPECT_FALSE(rig.aim->Enabled());
    EventManager::OnUsingDynamite.Raise();  // not listening while disabled
    rig.combat->SetEnabled(true);
    EXPECT_TRUE(rig.aim->Enabled());
    // The event raised while combat was off is not made up for on enabling: the gun itself holds
    // no stick, so combat opens ready to fire.
    EXPECT_FALSE(rig.combat->dynamiteOpen);
}

// The dynamite lesson closes the combat mode and opens it again as the stick is taken up: the
// mode opened with a stick in hand fires nothing, and one opened after a throw fires again.
TEST(StopActionCombat, ACombatModeOpenedWithAStickInHandHoldsIt) {
    CombatRig rig(ShootType::OneShot);
    rig.combat->SetEnabled(false);
    // Called while combat is disabled and deaf to events, so combat can learn of the stick only
    // from the gun's state as it opens.
    rig.gun->UsingDynamiteSkill();
    rig.combat->SetEnabled(true);
    rig.w.Tap(540, 960);
    EXPECT_EQ(rig.bus.Count("OnShoot"), 0);
    rig.combat->SetEnabled(false);
    rig.gun->DynamiteClose();
    rig.combat->SetEnabled(true);
    rig.w.Tap(540, 960);
    EXPECT_EQ(rig.bus.Count("OnShoot"), 1);
}

TEST(StopActionCombat, NoMainCameraWarnsInsteadOfCasting) {
    CombatRig rig;
    rig.camera->SetEnabled(false);
    rig.w.Tap(540, 960);
    // The shot is raised before the camera is needed, so listeners hear of it although no ray
    // follows.
    EXPECT_EQ(rig.bus.Count("OnShoot"), 1);
    EXPECT_TRUE(rig.rays.empty());
    EXPECT_TRUE(rig.w.Logged("no main camera"));
}

}  // namespace
