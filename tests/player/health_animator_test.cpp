// The arms, camera rig and kick leg as the bus and the walk drive them, on the character's own
// animation controllers.
#include <set>

#include "PlayerFixture.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/ContentCheck.h"
#include "weapons/WeaponController.h"

namespace player_test {
namespace {

using AnimatorTest = PlayerTest;

// Each row is read straight after the raise, with no step between, because a trigger such as Death
// can be taken by a transition as soon as frames run. OnPlayerDeath has two rows since the arms
// and the camera rig hold separate Death parameters.
TEST_F(AnimatorTest, EachBusEventSetsItsParameter) {
    struct Case {
        GameEvent<>* event;
        const char* parameter;
        bool onCamera;
    } cases[] = {
        {&EventManager::OnShoot, "Shoot", false},
        {&EventManager::OnReload, "Reload", false},
        {&EventManager::OnCoverIn, "Cover", false},
        {&EventManager::OnWin, "Finish", false},
        {&EventManager::OnPlayerDeath, "Death", false},
        {&EventManager::OnPlayerDeath, "Death", true},
    };
    for (const Case& c : cases) {
        MakePlayer();
        Animator* a = c.onCamera ? cameraRig : arms;
        ASSERT_FALSE(a->GetBool(c.parameter)) << c.parameter;
        c.event->Raise();
        EXPECT_TRUE(a->GetBool(c.parameter)) << c.event->Name() << " -> " << c.parameter;
        // The row's player goes before the next one is built, so the next row starts with one
        // character whose parameters are untouched.
        Destroy(player);
        tw.Step();
    }
}

TEST_F(AnimatorTest, CoverExitAndTheWalkStartClearCover) {
    MakePlayer();
    EventManager::OnCoverIn.Raise();
    EventManager::OnCoverExit.Raise();
    EXPECT_FALSE(arms->GetBool("Cover"));
    // Cover has to be set again here. The exit above already cleared it, so without this raise the
    // last check would pass even if walking did nothing.
    EventManager::OnCoverIn.Raise();
    StartWalking();  // walking starts out of cover
    EXPECT_FALSE(arms->GetBool("Cover"));
}

// A single-shot gun fires the trigger on every shot; the arms play one recoil per shot.
TEST_F(AnimatorTest, SingleShotsFireTheTriggerAndPlayTheRecoil) {
    MakePlayer();
    auto* gun = tw.Make<WeaponController>("Weapons");
    gun->currentShootStyle = ShootType::OneShot;
    gun->bulletCount = gun->currentBullet = 10;
    EventManager::OnShoot.Raise();
    // One frame moves the arms into the Shoot state and uses up the trigger, which is why the
    // state is checked as playing while the parameter already reads false.
    tw.Step();
    EXPECT_TRUE(arms->IsInState("Shoot")) << arms->CurrentStateName();
    EXPECT_FALSE(arms->GetBool("Shoot"));  // taken by the transition
    tw.Advance(0.4f);
    EXPECT_TRUE(arms->IsInState("Idle"));
}

// An automatic gun holds "Shoot" for the whole stream; the stream's end clears it and puts out
// the muzzle point that the automatic shots lit.
TEST_F(AnimatorTest, AnAutomaticStreamHoldsTheFlagUntilItStops) {
    MakePlayer();
    arms->SetController("player/armsAutomatic");
    auto* gun = tw.Make<WeaponController>("Weapons");
    gun->currentShootStyle = ShootType::Automatic;
    gun->bulletCount = gun->currentBullet = 30;
    Object* muzzle = tw.Create("Muzzle");
    gun->WeaponVFXSpawnPoint = muzzle;
    // Five shots 0.1 s apart make half a second of fire. Checking after each gap shows that the
    // arms do not drop back to Idle between two shots.
    for (int i = 0; i < 5; ++i) {
        EventManager::OnShoot.Raise();
        tw.Advance(0.1f);
        EXPECT_TRUE(arms->GetBool("Shoot"));
        EXPECT_TRUE(arms->IsInState("Shoot"));
    }
    // The flag and the muzzle are checked without a step, so the stop must act inside the raise
    // itself. The state machine follows later, hence the 0.2 s before Idle is expected.
    EventManager::MachineGunShootStop.Raise();
    EXPECT_FALSE(arms->GetBool("Shoot"));
    EXPECT_FALSE(muzzle->ActiveSelf());
    tw.Advance(0.2f);
    EXPECT_TRUE(arms->IsInState("Idle"));
}

// The muzzle object is active from its creation and no shot is fired, so it can only end up hidden
// if the stop event ignores the gun's shoot style.
TEST_F(AnimatorTest, TheStreamsEndLeavesTheMuzzleOfOtherGunsAlone) {
    MakePlayer();
    auto* gun = tw.Make<WeaponController>("Weapons");
    gun->currentShootStyle = ShootType::Shotgun;
    Object* muzzle = tw.Create("Muzzle");
    gun->WeaponVFXSpawnPoint = muzzle;
    EventManager::MachineGunShootStop.Raise();
    EXPECT_TRUE(muzzle->ActiveSelf());
}

// With a slow smoothing time the speed eases towards each new target: turned round part way it
// runs on briefly with the speed it had, then falls to exactly 0 without swinging back.
TEST_F(AnimatorTest, TheWalkSpeedEasesToTheLastTargetWithoutOvershoot) {
    MakePlayer();
    anim->smoothTime = 0.2f;
    anim->StartWalk();
    // Half the smoothing time leaves the speed between standing (0) and walking (1). The loose
    // bounds below prove just that, without fixing the shape of the curve.
    tw.Advance(0.1f);
    const float partWay = arms->GetFloat("Speed");
    EXPECT_GT(partWay, 0.05f);
    EXPECT_LT(partWay, 0.99f);
    anim->StopWalk();
    float last = partWay;
    int turns = 0;  // changes from rising to falling or back
    // Starts as true because the speed was climbing when the stop came. The change to falling is
    // then the one turn expected; a dip and a climb back would count as a second.
    bool rising = true;
    // At 60 frames a second this is 1.5 s, more than seven smoothing times, so the speed has time
    // to settle.
    for (int frame = 0; frame < 90; ++frame) {
        tw.Step();
        const float now = arms->GetFloat("Speed");
        EXPECT_GE(now, 0.f) << "frame " << frame;
        EXPECT_LT(now, 1.f) << "frame " << frame;
        // Frames with an unchanged speed are skipped, otherwise resting at 0 would be taken for a
        // change of direction.
        if (now != last && (now > last) != rising) {
            rising = now > last;
            ++turns;
        }
        last = now;
    }
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(arms->GetFloat("Speed"), 0.f);
    EXPECT_EQ(anim->currentSpeed, 0.f);
}

// The parameters are read before the step and the leg's state after it, since a state changes only
// when frames run. Ending the kick hides the leg at once.
TEST_F(AnimatorTest, AKickWithTheLegShownPlaysOnTheArmsToo) {
    MakePlayer();
    controller->kickOpen = true;
    anim->Kick(true);
    EXPECT_TRUE(kickLeg->ActiveSelf());
    EXPECT_TRUE(anim->kickRenderer->ActiveSelf());
    EXPECT_TRUE(arms->GetBool("Kick"));
    EXPECT_TRUE(kickLeg->GetComponent<Animator>()->GetBool("Kick"));
    tw.Step();
    EXPECT_TRUE(kickLeg->GetComponent<Animator>()->IsInState("Kick"));
    anim->Kick(false);
    EXPECT_FALSE(kickLeg->ActiveSelf());
}

// The same three events set these parameters in EachBusEventSetsItsParameter, so their staying
// false here comes from the disabled driver.
TEST_F(AnimatorTest, ADisabledDriverIgnoresTheBus) {
    MakePlayer();
    anim->SetEnabled(false);
    EventManager::OnShoot.Raise();
    EventManager::OnReload.Raise();
    EventManager::OnCoverIn.Raise();
    EXPECT_FALSE(arms->GetBool("Shoot"));
    EXPECT_FALSE(arms->GetBool("Reload"));
    EXPECT_FALSE(arms->GetBool("Cover"));
}

TEST_F(AnimatorTest, SceneDataHandsOverAnotherGunsController) {
    MakePlayer();
    Object* model = tw.Create("Shotgun");
    auto* own = model->AddComponent<Animator>();
    own->SetController("player/arms");
    // The call goes by operation name and names the component that should take it. The argument is
    // the gun's model, and the driver picks up the Animator on it; from then on bus events reach
    // that one and no longer the old arms.
    Registry::Call(player, "SetAnimator", Value(model), "PlayerAnimatorController");
    EXPECT_EQ(anim->gunAnimatior.Get(), own);
    EventManager::OnReload.Raise();
    EXPECT_TRUE(own->GetBool("Reload"));
    EXPECT_FALSE(arms->GetBool("Reload"));
}

// The character's controllers carry exactly the parameters the driver sets.
TEST(PlayerAnimationAssets, ControllersHaveExactlyTheDriversParameters) {
    using Part = PlayerAnimatorController::Part;
    struct Case {
        const char* name;
        Part part;
        std::set<std::string> parameters;
    } cases[] = {
        {"player/arms",
         Part::Arms,
         {"Speed", "Cover", "Shoot", "Reload", "Kick", "Death", "Finish"}},
        {"player/armsAutomatic",
         Part::Arms,
         {"Speed", "Cover", "Shoot", "Reload", "Kick", "Death", "Finish"}},
        {"player/camera", Part::CameraRig, {"Walk", "Death"}},
        {"player/kick", Part::KickLeg, {"Kick"}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto controller = AnimatorController::Load(c.name, &error);
        ASSERT_TRUE(controller) << error;
        EXPECT_TRUE(PlayerAnimatorController::MissingParameters(*controller, c.part).empty())
            << c.name;
        // MissingParameters reports what a controller lacks but not what it has too much of.
        // Comparing the full sets of names catches extras as well.
        std::set<std::string> names;
        for (const auto& p : controller->parameters) names.insert(p.name);
        EXPECT_EQ(names, c.parameters) << c.name;
    }
    // The counter-example: checked as a camera rig, the kick controller lacks both Walk and Death,
    // and each entry gives the parameter's type along with its name. Its surplus Kick is not
    // reported.
    auto kick = AnimatorController::Load("player/kick", nullptr);
    EXPECT_EQ(PlayerAnimatorController::MissingParameters(*kick, Part::CameraRig),
              (std::vector<std::string>{"Walk (bool)", "Death (trigger)"}));
}

TEST_F(AnimatorTest, TheSceneCheckNamesAControllerWithoutTheDriversParameters) {
    MakePlayer();
    cameraRig->SetController("player/kick");
    const ContentChecks::Named* check = nullptr;
    for (const auto& c : ContentChecks::All())
        if (c.name == "PlayerAnimatorParameters") check = &c;
    ASSERT_NE(check, nullptr);
    ContentReport report("scene.json");
    check->scene(tw.world, 0, report);
    // Exactly two problems, Walk and Death of the camera rig, also means that the arms and the
    // kick leg pass. The assert stops the test before the indexing below if the list is shorter.
    ASSERT_EQ(report.Problems().size(), 2u);
    EXPECT_EQ(report.Problems()[0].message,
              "cameraAnimator controller 'player/kick' lacks Walk (bool)");
}

}  // namespace
}  // namespace player_test
