/*
 * Builds the objects the player tests run on: a route, a player with its camera and arms, stops,
 * enemy groups, a HUD and a game manager. Objects whose components need references at start-up are
 * made inactive, wired, passed to the test's configure callback if there is one, and only then
 * activated. MakePlayer fills the fixture's pointers, so it has to run before a test uses them.
 * StartWalking and StepUntil then move the world's time forward.
 */
#include "PlayerFixture.h"

namespace player_test {

// Angles above 180 become negative, so 270 gives -90 and a test can compare headings close to
// zero.
float Yaw(const quat& q) {
    float y = math::ToEuler(q).y;
    return y > 180.f ? y - 360.f : y;
}

void PlayerTest::SetUp() {
    // Tweens are not owned by the test's world, so any left by an earlier test would go on running
    // in this one.
    Tweens::KillAll();
}

void PlayerTest::TearDown() {
    // The time scale is global: a test that ends in slow motion would slow the next one.
    Time::SetTimeScale(1.f);
}

SplinePath* PlayerTest::MakeRoute(const std::string& name, vec3 start, float length) {
    Object* o = tw.Create(name);
    o->transform().SetPosition(start);
    auto* spline = o->AddComponent<SplinePath>();
    // The points start from zero because the start is carried by the object's own position. They
    // lie on a straight line along z.
    spline->SetPoints({{0, 0, 0}, {0, 0, length / 2}, {0, 0, length}});
    return spline;
}

// The configure callback runs after the wiring, so it can replace any reference, and before
// activation, so the components start with its changes.
void PlayerTest::MakePlayer(const std::function<void(PlayerController*)>& configure) {
    // A test that needs another route makes it first, and it is kept.
    if (!route) route = MakeRoute("Route");
    player = tw.Create("Player");
    player->SetActive(false);
    player->SetTag("Player");
    auto* body = player->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    // Half the height, so the capsule stands on the object's origin and reaches from 0 to 1.8.
    capsule->center = {0, 0.9f, 0};
    controller = player->AddComponent<PlayerController>();
    movement = player->AddComponent<PlayerMovement>();
    follower = player->AddComponent<RouteFollower>();
    follower->SetEnabled(false);
    path = player->AddComponent<PlayerPathController>();
    anim = player->AddComponent<PlayerAnimatorController>();
    combat = player->AddComponent<CombatMode>();
    player->AddComponent<FastPacedCombat>()->SetEnabled(false);
    shooting = player->AddComponent<StopActionCombat>();
    cover = player->AddComponent<PlayerCoverController>();
    health = player->AddComponent<PlayerHealth>();

    // Each object hangs under the one before: height, aim camera, camera rig, arms. Turning the
    // aim camera therefore carries the view and the gun with it.
    Object* height = tw.Create("CameraHeight", player);
    height->transform().SetLocalPosition({0, 1.6f, 0});
    aimCamera = tw.Create("AimCamera", height);
    rig = aimCamera->AddComponent<FPSCameraController>();
    Object* camRig = tw.Create("CameraRig", aimCamera);
    tw.Create("Bob", camRig);
    cameraRig = camRig->AddComponent<Animator>();
    cameraRig->SetController("player/camera");
    Object* armsObj = tw.Create("Arms", camRig);
    tw.Create("Gun", armsObj);
    arms = armsObj->AddComponent<Animator>();
    arms->SetController("player/arms");
    kickLeg = tw.Create("KickLeg", player);
    // Found again by this name when kickRenderer is set below.
    tw.Create("Leg", kickLeg);
    kickLeg->AddComponent<Animator>()->SetController("player/kick");
    kickLeg->SetActive(false);

    path->AimCamera = aimCamera;
    combat->fPSCameraController = aimCamera;
    anim->gunAnimatior = arms;
    anim->cameraAnimator = cameraRig;
    anim->kick = kickLeg;
    anim->kickRenderer = kickLeg->transform().Find("Leg")->GetObject();
    if (configure) configure(controller);
    player->SetActive(true);
    // One step lets the activated components run before the test touches them.
    tw.Step();
}

StopBox* PlayerTest::MakeStop(const std::string& name, float z, float yaw,
                              const std::function<void(StopBox*)>& configure) {
    Object* o = tw.Create(name);
    o->SetActive(false);
    // At y 1 and 3 high, the trigger spans -0.5 to 2.5 and so covers a player standing at height
    // 0. It turns with the yaw.
    o->transform().SetPosition({0, 1, z});
    o->transform().SetEulerAngles({0, yaw, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 3, 1};
    auto* stop = o->AddComponent<StopBox>();
    if (configure) configure(stop);
    o->SetActive(true);
    return stop;
}

EnemyParent* PlayerTest::MakeGroup(const std::string& name, StopBox* box, int enemies) {
    Object* g = tw.Create(name);
    auto* group = g->AddComponent<EnemyParent>();
    group->stopBox = box;
    // The link is set on both sides, as each refers to the other. A null box gives a group without
    // a stop.
    if (box) box->EnemyParent = group;
    for (int i = 0; i < enemies; ++i) {
        // Names count from 1, so the first is "_Enemy1". No position is set, so the enemies share
        // one place until a test moves them.
        Object* e = tw.Create(name + "_Enemy" + std::to_string(i + 1), g);
        e->AddComponent<EnemyController>();
        e->AddComponent<EnemyDetecting>();
    }
    return group;
}

UIManager* PlayerTest::MakeHud() {
    Object* root = tw.Create("UI");
    root->SetActive(false);
    auto* ui = root->AddComponent<UIManager>();
    ui->mainMenu = tw.Create("MainMenu", root);
    Object* panel = tw.Create("CoverButtons", root);
    auto* buttons = panel->AddComponent<CoverButtons>();
    buttons->coverInButton = tw.Create("CoverIn", panel)->AddComponent<Button>();
    buttons->coverOutButton = tw.Create("CoverOut", panel)->AddComponent<Button>();
    // The buttons and their panel are switched off separately, so a button shows only when both it
    // and the panel are active.
    buttons->coverInButton->GetObject()->SetActive(false);
    buttons->coverOutButton->GetObject()->SetActive(false);
    panel->SetActive(false);
    ui->coverButton = panel;
    root->SetActive(true);
    return ui;
}

GameManager* PlayerTest::MakeGameManager() {
    auto* gm = tw.Make<GameManager>("GameManager");
    gm->MainMenuOpened();
    return gm;
}

void PlayerTest::StartWalking() {
    EventManager::OnGameStart.Raise();
    tw.Step();
}

// The condition is tested before each step, so one that already holds costs no time, and once more
// after the last. The extra frame covers the fraction lost in the cast: with a dt of 0.25, one
// second gives 5 frames.
bool PlayerTest::StepUntil(const std::function<bool()>& done, float seconds) {
    const int frames = static_cast<int>(seconds / tw.dt) + 1;
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        tw.Step();
    }
    return done();
}

}  // namespace player_test
