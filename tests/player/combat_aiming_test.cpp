// Aiming: the rig follows the drag; the crosshair kicks and the camera shakes on every shot.
#include <vector>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/input/Screen.h"
#include "platform/render/CameraImpulseSource.h"
#include "platform/render/CameraSystem.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "player/AimController.h"
#include "player/CameraManager.h"
#include "player/FPSCameraController.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"
#include "support/UiTest.h"

namespace {

using namespace platform;

// Feeds simulated drags and shots into small worlds and checks the rig's rotation, the crosshair's
// animation and the camera's impulses. AimRig holds a world with a game manager and a camera rig,
// and the Aiming tests run on it once with the pointer and once with touch. Drag presses, moves
// and releases over three frames, and Turned then reads how far the rig went. Touch mode and
// screen size are shared by the whole process, so whoever changes them has to put them back. The
// crosshair and shake tests build their own worlds and raise the events directly.
struct AimRig {
    test::TestWorld w;
    test::BusRecorder bus;
    GameManager* game = w.Make<GameManager>("GameManager");
    FPSCameraController* aim = w.Make<FPSCameraController>("Rig");

    // Members are built in the order they are declared, so the world has to stay first: the
    // manager and the rig are made in it. The step lets both start before a test sends input.
    explicit AimRig(bool touch) {
        Input::SetTouchMode(touch);
        w.Step();
    }
    // Touch mode outlives the world, so it is reset here for tests that expect the pointer.
    ~AimRig() { Input::SetTouchMode(false); }
    // Pitch and yaw turned since `from`, in (-180, 180].
    vec2 Turned(const vec3& from) const {
        // Euler angles may come back as 355 instead of -5. DeltaAngle takes the short way round:
        // from 0 to 355 it gives -5.
        const vec3 e = aim->transform().EulerAngles();
        return {math::DeltaAngle(from.x, e.x), math::DeltaAngle(from.y, e.y)};
    }
    // A step follows each change of input, so the rig sees the press, the move and the release in
    // separate frames.
    void Drag(vec2 from, vec2 to) {
        w.Down(from.x, from.y);
        w.Step();
        w.Move(to.x, to.y);
        w.Step();
        w.Up();
        w.Step();
    }
};

class Aiming : public ::testing::TestWithParam<bool> {};

TEST_P(Aiming, FivePixelsPerDegreeFromWhereTheLastDragLeftTheRig) {
    AimRig rig(GetParam());
    rig.aim->transform().SetEulerAngles({10, 20, 0});
    const vec3 start = rig.aim->transform().EulerAngles();
    // Twenty pixels turn one degree. Dragging right raises the yaw and dragging up lowers the
    // pitch, so (-40, -60) gives pitch +3 and yaw -2.
    struct Case {
        vec2 drag;
        vec2 turn;  // pitch, yaw
    } cases[] = {{{100, 0}, {0, 5}}, {{0, 100}, {-5, 0}}, {{-40, -60}, {3, -2}}};
    vec2 total{0};
    for (const Case& c : cases) {
        rig.Drag({500, 800}, vec2(500, 800) + c.drag);
        // The rig is not reset between drags, so the expected turn adds up: after all three it is
        // pitch -2 and yaw 3.
        total += c.turn;
        const vec2 turned = rig.Turned(start);
        EXPECT_NEAR(turned.x, total.x, 1e-3f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(turned.y, total.y, 1e-3f) << c.drag.x << "," << c.drag.y;
    }
    EXPECT_EQ(rig.bus.Count("OnAimingStart"), 3);
    EXPECT_EQ(rig.bus.Count("OnAimingStop"), 3);
    EXPECT_FALSE(rig.aim->isRotating);
}

TEST_P(Aiming, PitchStopsAtEightyDegreesEitherWayAndYawIsFree) {
    // 2000 px is 100 degrees: never past the stop, and the way back answers at once.
    struct Case {
        // The way back separates a clamped pitch from a clamped drag. Held at -80, 100 px back
        // gives -75 at once; a sum that had run on to -100 would still sit at the stop. In the
        // last row 7500 px make 375 degrees, a full turn plus 15, so the yaw reads 15.
        const char* what;
        std::vector<vec2> moves;  // from (500, 800), in one drag
        float pitch, yaw;
    } cases[] = {
        {"far up", {{500, 2800}}, -80.f, 0.f},
        {"far down", {{500, -1200}}, 80.f, 0.f},
        {"up past the stop, then back 100 px", {{500, 2800}, {500, 2700}}, -75.f, 0.f},
        {"down past the stop, then back 100 px", {{500, -1200}, {500, -1100}}, 75.f, 0.f},
        {"once round and a quarter to the right", {{8000, 800}}, 0.f, 15.f},
    };
    for (const Case& c : cases) {
        // A fresh rig for each row, so every case starts from zero rotation.
        AimRig rig(GetParam());
        rig.w.Down(500, 800);
        rig.w.Step();
        for (vec2 m : c.moves) {
            rig.w.Move(m.x, m.y);
            rig.w.Step();
        }
        const vec2 turned = rig.Turned(vec3(0));
        EXPECT_NEAR(turned.x, c.pitch, 1e-3f) << c.what;
        EXPECT_NEAR(turned.y, c.yaw, 1e-2f) << c.what;
        // Upright: no roll crept in on the way.
        EXPECT_NEAR(math::DeltaAngle(0.f, rig.aim->transform().EulerAngles().z), 0.f, 1e-3f)
            << c.what;
    }
}

TEST_P(Aiming, TheSameFingerMovementTurnsAsFarOnAnyScreen) {
    // A tenth of the screen's height upwards is 9.6 degrees on every screen.
    struct Case {
        int width, height;
    } cases[] = {{1080, 1920}, {540, 960}, {768, 1024}, {1440, 3200}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        AimRig rig(GetParam());
        // At a height of 1920 this is 192 px, or 9.6 degrees at 20 px each. At 960 it is 96 px and
        // must turn just as far, so the drag is scaled by the screen's height; the widths differ
        // in proportion to show that they play no part.
        const float tenth = static_cast<float>(c.height) / 10.f;
        rig.Drag({100, 100}, {100, 100 + tenth});
        EXPECT_NEAR(rig.Turned(vec3(0)).x, -9.6f, 1e-3f) << c.width << "x" << c.height;
    }
    // The size is static, so it is put back for the tests that follow.
    Screen::SetSize(1080, 1920);
}

TEST_P(Aiming, AFingerHeldStillNeitherTurnsNorEndsTheDrag) {
    AimRig rig(GetParam());
    rig.w.Down(300, 300);
    rig.w.Step();
    rig.w.Move(350, 300);
    rig.w.Step();
    const quat turned = rig.aim->transform().Rotation();
    // The 50 px move has already given its turn. A rig that applied the offset from the press
    // point on each frame would keep turning through these 20 steps.
    rig.w.Step(20);
    EXPECT_TRUE(rig.aim->isRotating);
    EXPECT_EQ(rig.bus.Count("OnAimingStop"), 0);
    EXPECT_NEAR(math::Angle(rig.aim->transform().Rotation(), turned), 0.f, 1e-4f);
}

TEST_P(Aiming, ADragThatBeganOverUiStartsAimingOnceItLeavesIt) {
    AimRig rig(GetParam());
    Canvas* canvas = test::AddCanvas(rig.w);
    test::AddRect(rig.w, canvas->GetObject(), "Panel", {540, 200}, {400, 400})
        ->GetObject()
        ->AddComponent<Image>();
    rig.w.Step();
    rig.w.Down(540, 200);
    rig.w.Step();
    // The press over the panel starts nothing, but the finger is still followed, so aiming can
    // begin without a new press.
    EXPECT_EQ(rig.bus.Count("OnAimingStart"), 0);
    rig.w.Move(540, 500);  // off the panel
    rig.w.Step();
    EXPECT_EQ(rig.bus.Count("OnAimingStart"), 1);
    EXPECT_TRUE(rig.aim->isRotating);
    rig.w.Move(640, 500);  // the turn counts from where it left the panel
    rig.w.Step();
    // 100 px from the point off the panel, so 5 degrees.
    EXPECT_NEAR(rig.Turned(vec3(0)).y, 5.f, 1e-3f);
}

TEST_P(Aiming, ADragEndingOverUiStillEndsAiming) {
    AimRig rig(GetParam());
    Canvas* canvas = test::AddCanvas(rig.w);
    test::AddRect(rig.w, canvas->GetObject(), "Panel", {540, 200}, {400, 400})
        ->GetObject()
        ->AddComponent<Image>();
    rig.w.Step();
    // Released over the panel. UI may hold back the start of a drag but not its end, or isRotating
    // would stay set with no finger down.
    rig.Drag({540, 800}, {540, 200});
    EXPECT_FALSE(rig.aim->isRotating);
    EXPECT_EQ(rig.bus.Count("OnAimingStart"), 1);
    EXPECT_EQ(rig.bus.Count("OnAimingStop"), 1);
}

TEST_P(Aiming, NothingMovesOrIsRaisedWhileTheLevelIsNotPlayable) {
    AimRig rig(GetParam());
    rig.game->isGamePlayable = false;
    rig.Drag({500, 800}, {700, 900});
    // Measured against the identity rotation (w comes first), so a turn about any axis would show.
    EXPECT_NEAR(math::Angle(rig.aim->transform().Rotation(), quat(1, 0, 0, 0)), 0.f, 1e-4f);
    EXPECT_EQ(rig.bus.Count("OnAimingStart"), 0);
    EXPECT_EQ(rig.bus.Count("OnAimingStop"), 0);
}

TEST_P(Aiming, DisablingMidDragForgetsItWithoutAnAimingStop) {
    AimRig rig(GetParam());
    rig.w.Down(500, 800);
    rig.w.Step();
    EXPECT_TRUE(rig.aim->isRotating);
    // The flag drops within this call, before another frame runs. The release that follows finds
    // no drag to end, so no stop is raised.
    rig.aim->SetEnabled(false);
    EXPECT_FALSE(rig.aim->isRotating);
    rig.w.Up();
    rig.w.Step();
    EXPECT_EQ(rig.bus.Count("OnAimingStop"), 0);
}

// Runs each Aiming test twice, with "Pointer" or "Touch" at the end of its name.
INSTANTIATE_TEST_SUITE_P(Combat, Aiming, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Pointer"; });

TEST(FPSCameraController, ACancelledFingerEndsAiming) {
    AimRig rig(true);
    rig.w.Down(500, 800);
    rig.w.Step();
    // Ends the finger that Down pressed, without a normal release. It must raise the stop just as
    // lifting the finger does.
    Input::FingerCancel(0);
    rig.w.Step();
    EXPECT_FALSE(rig.aim->isRotating);
    EXPECT_EQ(rig.bus.Count("OnAimingStop"), 1);
}

TEST(FPSCameraController, TemporarySensitivityComesBack) {
    AimRig rig(false);
    rig.aim->SensitivySettings(0.08f);
    // draggingPower is in degrees per pixel at the default screen size, so 100 px at 0.035 turn
    // 3.5 degrees. The reset goes back to the 0.08 set just before, not to the component's initial
    // value.
    rig.aim->ChangeSensivity(0.035f);
    EXPECT_FLOAT_EQ(rig.aim->draggingPower, 0.035f);
    rig.Drag({500, 800}, {600, 800});
    EXPECT_NEAR(rig.Turned(vec3(0)).y, 3.5f, 1e-3f);
    rig.aim->ResetSensivity();
    EXPECT_FLOAT_EQ(rig.aim->draggingPower, 0.08f);
}

TEST(AimController, EveryAccountedShotKicksTheCrosshair) {
    test::TestWorld w;
    std::string error;
    // A minimal controller: the Shoot trigger leads from Idle to Kick, and Kick falls back to Idle
    // once its 0.2 s have played.
    auto controller = AnimatorController::Parse(
        R"({"parameters": [{"name": "Shoot", "type": "trigger"}], "defaultState": "Idle",
            "states": [{"name": "Idle", "length": 1, "loop": true},
                       {"name": "Kick", "length": 0.2}],
            "transitions": [{"from": "Idle", "to": "Kick",
                             "conditions": [{"parameter": "Shoot", "mode": "if"}]},
                            {"from": "Kick", "to": "Idle", "exitTime": 1}]})",
        "crosshair.json", &error);
    ASSERT_TRUE(controller) << error;
    Object* crosshair = w.Create("Crosshair");
    Animator* animator = crosshair->AddComponent<Animator>();
    animator->SetControllerAsset(controller);
    crosshair->AddComponent<AimController>();
    // Lets the controller start listening before the event is raised.
    w.Step();
    EventManager::AimAnimation.Raise();
    // The trigger stays set until the animator's next update uses it for the transition, so it has
    // to be read before the step.
    EXPECT_TRUE(animator->GetBool("Shoot"));
    w.Step();
    EXPECT_TRUE(animator->IsInState("Kick"));
    crosshair->GetComponent<AimController>()->SetEnabled(false);
    // Long enough for the kick to end and return to Idle. With the trigger used up, a set one
    // after the next raise could only come from a controller that still listens.
    w.Advance(0.5f);
    EventManager::AimAnimation.Raise();  // not listening
    EXPECT_FALSE(animator->GetBool("Shoot"));
}

TEST(CameraManager, EveryShotShakesWithTheGunsStrength) {
    test::TestWorld w;
    CameraImpulseSource* source = w.Make<CameraImpulseSource>("Impulse");
    CameraManager* cameras = w.Make<CameraManager>("CameraManager");
    cameras->cameraImpulseValue = 0.75f;
    w.Step();  // finds the source at start
    EXPECT_EQ(cameras->impulseSource.Get(), source);
    EventManager::OnShoot.Raise();
    CameraSystem* system = w.world.GetSystem<CameraSystem>();
    // No frame has passed since the shot, so exactly its one impulse is active.
    EXPECT_EQ(system->ActiveImpulseCount(Time::GameTime()), 1u);
    // Evaluated at the source's own position, so distance cannot weaken it and its length equals
    // cameraImpulseValue.
    const ImpulseSignal signal = system->Evaluate(source->transform().Position(), Time::GameTime());
    EXPECT_NEAR(glm::length(signal.primary), 0.75f, 1e-3f);
}

TEST(CameraManager, NoImpulseSourceWarnsOnEveryShot) {
    test::TestWorld w;
    w.Make<CameraManager>("CameraManager");
    w.Step();
    EventManager::OnShoot.Raise();
    EventManager::OnShoot.Raise();
    int warnings = 0;
    // Counts matching log lines, so a warning given just for the first shot would fail, as would a
    // crash on the missing source.
    for (const auto& line : w.logs)
        if (line.find("impulse source is missing") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 2);
}

}  // namespace
