#include "PlayerFixture.h"

#include <map>

namespace player_test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

namespace {
void Note(const std::string& line) {
    Journal().push_back(line);
}

struct StandInEnemy : Component {};
struct StandInDetecting : Component {
    void DetectPlayer() { Note("EnemyDetecting.DetectPlayer " + GetObject()->Name()); }
};
struct StandInCover : Component {
    void OpenCover() { Note("PlayerCoverController.OpenCover"); }
    void SetCoverPosition(Object* pose) {
        Note("PlayerCoverController.SetCoverPosition " +
             (pose ? pose->Name() : std::string("none")));
    }
    void CloseCoverUI() { Note("PlayerCoverController.CloseCoverUI"); }
    void CoverExitForWalkStart() { Note("PlayerCoverController.CoverExitForWalkStart"); }
};
struct StandInUI : Component {
    void OpenCoverButtons() { Note("UIManager.OpenCoverButtons"); }
    void CloseDynamiteButton() { Note("UIManager.CloseDynamiteButton"); }
    void CloseMainMenu() { Note("UIManager.CloseMainMenu"); }
    void OpenMainMenu() { Note("UIManager.OpenMainMenu"); }
};
struct StandInShooting : Component {};
struct StandInRig : Component {};
struct StandInHealth : Component {
    void GetDamage(int damage) { Note("PlayerHealth.GetDamage " + std::to_string(damage)); }
};

std::map<std::string, bool>& Registered() {
    static std::map<std::string, bool> names;
    return names;
}

template <class T>
bool TryRegister(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    if (Registry::Find(name)) return false;  // the real component is built
    return Registry::Register<T>(name, reflect);
}

bool RegisterAll() {
    auto& r = Registered();
    r["EnemyController"] = TryRegister<StandInEnemy>("EnemyController", [](auto&) {});
    r["EnemyDetecting"] = TryRegister<StandInDetecting>(
        "EnemyDetecting", [](auto& t) { t.Op("DetectPlayer", &StandInDetecting::DetectPlayer); });
    r["PlayerCoverController"] = TryRegister<StandInCover>("PlayerCoverController", [](auto& t) {
        t.Op("OpenCover", &StandInCover::OpenCover);
        t.Op("SetCoverPosition", &StandInCover::SetCoverPosition);
        t.Op("CloseCoverUI", &StandInCover::CloseCoverUI);
        t.Op("CoverExitForWalkStart", &StandInCover::CoverExitForWalkStart);
    });
    r["UIManager"] = TryRegister<StandInUI>("UIManager", [](auto& t) {
        t.Op("OpenCoverButtons", &StandInUI::OpenCoverButtons);
        t.Op("CloseDynamiteButton", &StandInUI::CloseDynamiteButton);
        t.Op("CloseMainMenu", &StandInUI::CloseMainMenu);
        t.Op("OpenMainMenu", &StandInUI::OpenMainMenu);
    });
    r["StopActionCombat"] = TryRegister<StandInShooting>("StopActionCombat", [](auto&) {});
    r["FPSCameraController"] = TryRegister<StandInRig>("FPSCameraController", [](auto&) {});
    r["PlayerHealth"] = TryRegister<StandInHealth>(
        "PlayerHealth", [](auto& t) { t.Op("GetDamage", &StandInHealth::GetDamage); });
    return true;
}
}  // namespace

bool StandInRegistered(const char* typeName) {
    static const bool once = RegisterAll();
    (void)once;
    auto it = Registered().find(typeName);
    return it != Registered().end() && it->second;
}

Component* AddStandIn(Object* on, const char* typeName) {
    if (!StandInRegistered(typeName)) return nullptr;
    return on->AddComponentByName(typeName);
}

float Yaw(const quat& q) {
    float y = math::ToEuler(q).y;
    return y > 180.f ? y - 360.f : y;
}

void PlayerTest::SetUp() {
    StandInRegistered("EnemyController");
    Journal().clear();
    Tweens::KillAll();
}

void PlayerTest::TearDown() {
    Journal().clear();
    Time::SetTimeScale(1.f);
}

bool PlayerTest::NeedStandIns(std::initializer_list<const char*> types) {
    for (const char* t : types)
        if (!StandInRegistered(t)) return false;
    return true;
}

SplinePath* PlayerTest::MakeRoute(const std::string& name, vec3 start, float length) {
    Object* o = tw.Create(name);
    o->transform().SetPosition(start);
    auto* spline = o->AddComponent<SplinePath>();
    spline->SetPoints({{0, 0, 0}, {0, 0, length / 2}, {0, 0, length}});
    return spline;
}

void PlayerTest::MakePlayer(const std::function<void(PlayerController*)>& configure) {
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
    capsule->center = {0, 0.9f, 0};
    controller = player->AddComponent<PlayerController>();
    movement = player->AddComponent<PlayerMovement>();
    follower = player->AddComponent<RouteFollower>();
    follower->SetEnabled(false);
    path = player->AddComponent<PlayerPathController>();
    anim = player->AddComponent<PlayerAnimatorController>();
    combat = player->AddComponent<CombatMode>();
    player->AddComponent<FastPacedCombat>()->SetEnabled(false);
    shooting = AddStandIn(player, "StopActionCombat");
    AddStandIn(player, "PlayerCoverController");
    AddStandIn(player, "PlayerHealth");

    Object* height = tw.Create("CameraHeight", player);
    height->transform().SetLocalPosition({0, 1.6f, 0});
    aimCamera = tw.Create("AimCamera", height);
    rig = AddStandIn(aimCamera, "FPSCameraController");
    Object* camRig = tw.Create("CameraRig", aimCamera);
    tw.Create("Bob", camRig);
    cameraRig = camRig->AddComponent<Animator>();
    cameraRig->SetController("player/camera");
    Object* armsObj = tw.Create("Arms", camRig);
    tw.Create("Gun", armsObj);
    arms = armsObj->AddComponent<Animator>();
    arms->SetController("player/arms");
    kickLeg = tw.Create("KickLeg", player);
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
    tw.Step();
}

StopBox* PlayerTest::MakeStop(const std::string& name, float z, float yaw,
                              const std::function<void(StopBox*)>& configure) {
    Object* o = tw.Create(name);
    o->SetActive(false);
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
    if (box) box->EnemyParent = group;
    for (int i = 0; i < enemies; ++i) {
        Object* e = tw.Create(name + "_Enemy" + std::to_string(i + 1), g);
        // Stand-ins, or the enemies' own components once they are built.
        StandInRegistered("EnemyController");
        e->AddComponentByName("EnemyController");
        e->AddComponentByName("EnemyDetecting");
    }
    return group;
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

bool PlayerTest::StepUntil(const std::function<bool()>& done, float seconds) {
    const int frames = static_cast<int>(seconds / tw.dt) + 1;
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        tw.Step();
    }
    return done();
}

}  // namespace player_test
