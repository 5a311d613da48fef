#include "app/Bot.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHitPoint.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Math.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "player/FPSCameraController.h"
#include "player/PlayerController.h"
#include "player/StopActionCombat.h"
#include "weapons/WeaponController.h"

namespace app {

using namespace platform;

namespace {
constexpr double kTapGap = 0.4;          // seconds between taps on menus and panels
constexpr float kAimTolerance = 0.6f;    // degrees
constexpr float kMaxSightDistance = 60.f;

float Yaw(const vec3& d) { return std::atan2(d.x, d.z) * math::kRad2Deg; }
float Pitch(const vec3& d) {
    float l = glm::length(d);
    return l > 0 ? -std::asin(std::clamp(d.y / l, -1.f, 1.f)) * math::kRad2Deg : 0.f;
}
bool NameHas(const Object* o, const char* word) {
    for (const Transform* t = &o->transform(); t; t = t->Parent()) {
        std::string n = t->GetObject()->Name();
        for (auto& c : n) c = static_cast<char>(std::tolower(c));
        if (n.find(word) != std::string::npos) return true;
    }
    return false;
}
}  // namespace

void Bot::Press(vec2 p) {
    pointer_ = p;
    if (Input::TouchSupported())
        Input::FingerDown(0, p);
    else
        Input::PointerDown(p);
}

void Bot::MoveTo(vec2 p) {
    pointer_ = p;
    if (Input::TouchSupported())
        Input::FingerMove(0, p);
    else
        Input::PointerMove(p);
}

void Bot::Release() {
    if (Input::TouchSupported())
        Input::FingerUp(0, pointer_);
    else
        Input::PointerUp(pointer_);
    hand_ = Hand::Free;
}

void Bot::OnBusEvent(const char* name) {
    if (levelEnded_) return;
    const bool win = std::strcmp(name, "OnWin") == 0;
    const bool fail = std::strcmp(name, "OnFail") == 0;
    if (!win && !fail) return;
    levelEnded_ = true;
    char line[128];
    std::snprintf(line, sizeof line, "result: %s level=%d t=%.3f", win ? "win" : "fail", level_,
                  Time::GameTime());
    results_.push_back(line);
    std::printf("%s\n", line);
    std::fflush(stdout);
    ++finished_;
}

void Bot::OnSceneLoaded(int buildIndex) {
    if (levelEnded_) sceneAfterEnd_ = true;
    levelEnded_ = false;
    level_ = buildIndex;
    hand_ = Hand::Free;
    target_ = nullptr;
}

bool Bot::FreePoint(World& world, vec2* p) const {
    auto* ui = world.FindSystem<EventSystem>();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const vec2 candidates[] = {{w * 0.5f, h * 0.42f}, {w * 0.5f, h * 0.6f}, {w * 0.3f, h * 0.5f},
                               {w * 0.7f, h * 0.5f},  {w * 0.5f, h * 0.3f}, {w * 0.2f, h * 0.7f}};
    for (vec2 c : candidates) {
        if (!ui || !ui->Raycast(c)) {
            *p = c;
            return true;
        }
    }
    return false;
}

void Bot::BeforeFrame(World& world, float) {
    if (hand_ == Hand::Pressing) {  // a tap: the release comes one frame after the press
        Release();
        return;
    }
    if (levelEnded_) {
        if (hand_ == Hand::Dragging) Release();
        TapThroughPanel(world);
        return;
    }
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    if (!gm->isGameStart) {
        StartLevel(world);
        return;
    }
    Fight(world);
}

void Bot::StartLevel(World& world) {
    GameManager* gm = GameManager::instance.Get();
    if (!gm->isMainMenuOpened || !gm->isGamePlayable || Time::RealTime() < nextActionAt_) return;
    vec2 p;
    if (!FreePoint(world, &p)) return;
    Press(p);
    hand_ = Hand::Pressing;
    nextActionAt_ = Time::RealTime() + kTapGap;
}

void Bot::TapThroughPanel(World& world) {
    if (Time::RealTime() < nextActionAt_) return;
    // The end panel's buttons, as a player sees them: active, interactable, on the panel.
    for (Button* b : world.FindObjectsOfType<Button>()) {
        Object* o = b->GetObject();
        if (!b->IsInteractable()) continue;
        if (!NameHas(o, "win") && !NameHas(o, "fail") && !NameHas(o, "panel")) continue;
        if (NameHas(o, "settings")) continue;
        vec2 c;
        if (!UiScreenCenter(o, &c)) continue;
        auto* ui = world.FindSystem<EventSystem>();
        if (ui && ui->Raycast(c) && ui->Raycast(c) != o && !ui->Raycast(c)->transform().IsChildOf(&o->transform()))
            continue;  // something lies over it
        Press(c);
        hand_ = Hand::Pressing;
        nextActionAt_ = Time::RealTime() + kTapGap;
        return;
    }
}

bool Bot::AimPoint(EnemyController* enemy, vec3* point) const {
    // The body is the bigger target; take its first hit point, else any.
    const EnemyHitPoint* best = nullptr;
    for (EnemyHitPoint* hp : enemy->GetObject()->GetComponentsInChildren<EnemyHitPoint>()) {
        if (!best || (hp->hitPointType == HitPointType::Body && best->hitPointType != HitPointType::Body))
            best = hp;
    }
    if (!best) return false;
    if (auto* col = best->GetObject()->GetComponent<Collider>())
        *point = col->transform().TransformPoint(col->center);
    else
        *point = best->transform().Position();
    return true;
}

EnemyController* Bot::PickTarget(World& world) {
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    const vec3 eye = cam->transform().Position();
    EnemyController* best = nullptr;
    float bestDist = kMaxSightDistance;
    for (EnemyController* e : world.FindObjectsOfType<EnemyController>()) {
        if (e->isDeath) continue;
        vec3 p;
        if (!AimPoint(e, &p)) continue;
        float d = glm::length(p - eye);
        if (d >= bestDist) continue;
        // In sight: the first solid thing along the line belongs to this enemy.
        RaycastHit hit;
        if (!Physics::Raycast(eye, glm::normalize(p - eye), &hit, d + 1.f)) continue;
        Collider* c = hit.collider.Get();
        if (!c || c->GetObject()->GetComponentInParent<EnemyController>() != e) continue;
        best = e;
        bestDist = d;
    }
    return best;
}

void Bot::Fight(World& world) {
    PlayerController* pc = PlayerController::instance.Get();
    WeaponController* gun = WeaponController::instance.Get();
    Camera* cam = Camera::Main();
    if (!pc || !gun || !cam || pc->isDeath) return;
    auto* combat = pc->GetObject()->GetComponent<StopActionCombat>();
    const bool inCombat = combat && combat->IsActiveAndEnabled() && !pc->inCover;
    if (!inCombat) {
        if (hand_ == Hand::Dragging) Release();
        target_ = nullptr;
        return;
    }
    EnemyController* enemy = target_.Get();
    if (!enemy || enemy->isDeath) {
        enemy = PickTarget(world);
        target_ = enemy;
        framesAimed_ = 0;
    }
    if (!enemy) {
        if (hand_ == Hand::Dragging) Release();
        return;
    }
    auto* rig = world.FindObjectOfType<FPSCameraController>();
    const float power = rig && rig->draggingPower > 0 ? rig->draggingPower : 0.05f;
    if (hand_ == Hand::Free) {
        if (Time::RealTime() < nextActionAt_) return;
        vec2 p;
        if (!FreePoint(world, &p)) return;
        Press(p);
        hand_ = Hand::Dragging;
        framesHeld_ = 0;
        return;
    }
    ++framesHeld_;
    vec3 aim;
    if (!AimPoint(enemy, &aim)) return;
    const vec3 eye = cam->transform().Position();
    const vec3 f = cam->transform().Forward();
    const float dYaw = math::DeltaAngle(Yaw(f), Yaw(aim - eye));
    const float dPitch = math::DeltaAngle(Pitch(f), Pitch(aim - eye));
    // The view follows the finger: yaw grows with x, pitch falls as y grows.
    MoveTo(pointer_ + vec2(dYaw / power, -dPitch / power));
    const bool onTarget = std::abs(dYaw) < kAimTolerance && std::abs(dPitch) < kAimTolerance;
    if (!onTarget) {
        framesAimed_ = 0;
        if (framesHeld_ > 120) Release();  // give up on this drag and take a new grip
        return;
    }
    ++framesAimed_;
    if (gun->currentShootStyle == ShootType::Automatic) return;  // held: the gun keeps firing
    // Lift to fire once the view has settled and the gun is ready.
    if (framesAimed_ >= 2 && gun->CanShoot()) {
        Release();
        nextActionAt_ = Time::RealTime() + 0.05;
    }
}

}  // namespace app
