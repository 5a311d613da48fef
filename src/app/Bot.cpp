#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHitPoint.h"
#include "enemies/EnemyStats.h"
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
#include "hud/DynamiteSkillButton.h"
#include "player/CoverButtons.h"
#include "player/FPSCameraController.h"
#include "player/PlayerHealth.h"
#include "player/PlayerController.h"
#include "player/StopActionCombat.h"
#include "weapons/BulletSystem.h"
#include "weapons/Dynamite.h"
#include "weapons/TrajectoryPredictor.h"
#include "weapons/WeaponController.h"

namespace app {

using namespace platform;

namespace {
constexpr double kTapGap = 0.4;          // seconds between taps on menus and panels
constexpr float kAimTolerance = 0.6f;    // degrees
constexpr float kMaxSightDistance = 60.f;
constexpr double kLookupRetry = 0.1;  // seconds between looks for something not there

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
    // A new stop area: what the bot knew of the last one is looked up afresh.
    if (std::strcmp(name, "OnPlayerInStopArea") == 0) lookups_ = {};
    if (levelEnded_) return;
    const bool win = std::strcmp(name, "OnWin") == 0;
    const bool fail = std::strcmp(name, "OnFail") == 0;
    if (!win && !fail) return;
    levelEnded_ = true;
    sceneAfterEnd_ = false;  // done only once this level's panel has led on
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
    lookups_ = {};
}

template <class T>
T* Bot::Find(World& world, Lookup<T>& lookup, bool includeInactive) {
    T* t = lookup.ref.Get();
    if (t && (includeInactive || t->GetObject()->ActiveInHierarchy())) return t;
    if (Time::RealTime() < lookup.retryAt) return nullptr;
    t = world.FindObjectOfType<T>(includeInactive);
    lookup.ref = t;
    if (!t) lookup.retryAt = Time::RealTime() + kLookupRetry;
    return t;
}

const std::vector<Bot::Enemy>& Bot::Enemies(World& world) {
    for (const Enemy& e : lookups_.enemies)
        if (const EnemyController* c = e.controller.Get(); c && !c->isDeath)
            return lookups_.enemies;
    // None left alive (or none looked up yet): the scene is searched, at most every so often.
    if (Time::RealTime() < lookups_.enemiesRetryAt) return lookups_.enemies;
    lookups_.enemies.clear();
    std::vector<EnemyHitPoint*> points;
    for (EnemyController* c : world.FindObjectsOfType<EnemyController>(true)) {
        Enemy e;
        e.controller = c;
        c->GetObject()->GetComponentsInChildren(true, points);
        for (EnemyHitPoint* hp : points)
            e.hitPoints.push_back({hp, hp->GetObject()->GetComponent<Collider>()});
        lookups_.enemies.push_back(std::move(e));
    }
    lookups_.enemiesRetryAt = Time::RealTime() + kLookupRetry;
    return lookups_.enemies;
}

const Bot::Enemy* Bot::EnemyOf(const EnemyController* e) const {
    for (const Enemy& x : lookups_.enemies)
        if (x.controller.Get() == e) return &x;
    return nullptr;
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
    // Nothing to press yet: look again a little later, not every frame.
    nextActionAt_ = Time::RealTime() + kLookupRetry;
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

bool Bot::AimPoint(const Enemy& enemy, vec3* point) const {
    const EnemyController* controller = enemy.controller.Get();
    if (!controller || !controller->GetObject()->ActiveInHierarchy()) return false;
    // Heads take the most damage: aim there when close enough to hit one reliably, else at
    // the body, the bigger target.
    Camera* cam = Camera::Main();
    const vec3 eye = cam ? cam->transform().Position() : vec3(0);
    const float d = glm::length(controller->transform().Position() - eye);
    const HitPointType want = d < 16.f ? HitPointType::Head : HitPointType::Body;
    const HitPoint* best = nullptr;
    const EnemyHitPoint* bestPoint = nullptr;
    for (const HitPoint& h : enemy.hitPoints) {
        const EnemyHitPoint* hp = h.point.Get();
        if (!hp || !hp->GetObject()->ActiveInHierarchy()) continue;
        if (!bestPoint || (hp->hitPointType == want && bestPoint->hitPointType != want)) {
            best = &h;
            bestPoint = hp;
        }
    }
    if (!best) return false;
    if (const Collider* col = best->collider.Get())
        *point = col->transform().TransformPoint(col->center);
    else
        *point = bestPoint->transform().Position();
    return true;
}

std::vector<EnemyController*> Bot::EnemiesInSight(World& world) {
    std::vector<std::pair<float, EnemyController*>> seen;
    Camera* cam = Camera::Main();
    if (!cam) return {};
    const vec3 eye = cam->transform().Position();
    for (const Enemy& entry : Enemies(world)) {
        EnemyController* e = entry.controller.Get();
        if (!e || e->isDeath || !e->GetObject()->ActiveInHierarchy()) continue;
        vec3 p;
        if (!AimPoint(entry, &p)) continue;
        float d = glm::length(p - eye);
        if (d >= kMaxSightDistance) continue;
        // In sight: the first solid thing along the line belongs to this enemy.
        RaycastHit hit;
        if (!Physics::Raycast(eye, glm::normalize(p - eye), &hit, d + 1.f)) continue;
        Collider* c = hit.collider.Get();
        if (!c || c->GetObject()->GetComponentInParent<EnemyController>() != e) continue;
        // Men with dynamite on them come running to blow up: they go first.
        const EnemyStats* stats = e->enemyStats.Get();
        const EnemyTypes type = stats ? stats->enemyType : EnemyTypes::Meele;
        const float urgency = type == EnemyTypes::Explode ? 0.4f : 1.f;
        seen.emplace_back(d * urgency, e);
    }
    std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<EnemyController*> out;
    for (auto& [d, e] : seen) out.push_back(e);
    return out;
}

EnemyController* Bot::PickTarget(World& world) {
    auto seen = EnemiesInSight(world);
    return seen.empty() ? nullptr : seen.front();
}

bool Bot::TapButton(World& world, Object* o) {
    if (!o || !o->ActiveInHierarchy() || Time::RealTime() < nextActionAt_) return false;
    auto* b = o->GetComponent<Button>();
    if (b && !b->IsInteractable()) return false;
    vec2 c;
    if (!UiScreenCenter(o, &c)) return false;
    if (hand_ == Hand::Dragging) Release();
    Press(c);
    hand_ = Hand::Pressing;
    nextActionAt_ = Time::RealTime() + kTapGap;
    return true;
}

bool Bot::TakeCover(World& world) {
    // Hurt and the area offers cover: duck for a moment, then come out and fight on.
    PlayerController* pc = PlayerController::instance.Get();
    auto* buttons = Find(world, lookups_.cover, true);
    PlayerHealth* health = lookups_.health.ref.Get();
    if (!health && pc) {
        health = pc->GetObject()->GetComponentInChildren<PlayerHealth>(true);
        lookups_.health.ref = health;
    }
    if (!pc || !buttons || !health) return false;
    if (pc->inCover) {
        if (Time::RealTime() >= coverUntil_ && buttons->coverOutButton &&
            TapButton(world, buttons->coverOutButton->GetObject()))
            nextCoverAt_ = Time::RealTime() + 4.0;  // fight a while before hiding again
        return true;
    }
    if (!pc->canCover || health->playerHealth >= 40 || !buttons->coverInButton) return false;
    if (Time::RealTime() < nextCoverAt_) return false;
    if (!TapButton(world, buttons->coverInButton->GetObject())) return false;
    coverUntil_ = Time::RealTime() + 1.5;
    return true;
}

bool Bot::ReloadWhenQuiet(World& world, bool targetInSight) {
    WeaponController* gun = WeaponController::instance.Get();
    auto* hud = Find(world, lookups_.hud, false);
    if (!gun || !hud || !hud->reloadButton || targetInSight || gun->isReloading) return false;
    if (gun->currentBullet * 2 >= gun->bulletCount) return false;
    return TapButton(world, hud->reloadButton->GetObject());
}

bool Bot::ThrowDynamite(World& world) {
    WeaponController* gun = WeaponController::instance.Get();
    if (!gun) return false;
    if (!throwing_) {
        // A stick for a crowd: three or more in sight, close together.
        auto seen = EnemiesInSight(world);
        if (seen.size() < 3 || gun->DynamiteCount <= 0) return false;
        vec3 centre(0);
        for (auto* e : seen) centre += e->transform().Position();
        centre /= static_cast<float>(seen.size());
        for (auto* e : seen)
            if (glm::length(e->transform().Position() - centre) > 6.f) return false;
        auto* button = Find(world, lookups_.dynamiteButton, false);
        if (!button || !TapButton(world, button->GetObject())) return false;
        throwing_ = true;
        throwAt_ = centre;
        framesHeld_ = 0;
        throwStartedAt_ = Time::RealTime();
        return true;
    }
    if (!gun->isDynamiteUsing) {  // thrown (or put away)
        throwing_ = false;
        return false;
    }
    // The stick in hand is looked for while it is steered (it comes with the throw).
    auto* stick = world.FindObjectOfType<Dynamite>();
    auto* predictor = Find(world, lookups_.predictor, false);
    Camera* cam = Camera::Main();
    if (!stick || !cam) return true;
    if (hand_ == Hand::Free) {
        vec2 p;
        if (Time::RealTime() >= nextActionAt_ && FreePoint(world, &p)) {
            Press(p);
            hand_ = Hand::Dragging;
            framesHeld_ = 0;
        }
        return true;
    }
    if (++framesHeld_ > 300) {  // could not find the arc: let go
        Release();
        throwing_ = false;
        return true;
    }
    // Steer by the landing marker the game shows: turn towards the crowd, lift or drop the
    // view until the marker lands among them, then let go.
    auto* rig = Find(world, lookups_.rig, false);
    const float power = rig && rig->draggingPower > 0 ? rig->draggingPower : 0.05f;
    const vec3 eye = cam->transform().Position();
    const float dYaw = math::DeltaAngle(Yaw(cam->transform().Forward()), Yaw(throwAt_ - eye));
    float dPitch = 0.f;
    bool landed = false;
    if (predictor && predictor->hitMarker && predictor->hitMarker->ActiveInHierarchy()) {
        const vec3 m = predictor->hitMarker->transform().Position();
        const float far = glm::length(vec2(m.x - eye.x, m.z - eye.z));
        const float want = glm::length(vec2(throwAt_.x - eye.x, throwAt_.z - eye.z));
        dPitch = std::clamp((far - want) * 0.8f, -3.f, 3.f);  // too far: look down a little
        landed = std::abs(far - want) < 1.5f;
    } else {
        dPitch = -2.f;  // no landing yet: throw higher
    }
    MoveTo(pointer_ + vec2(dYaw / power, -dPitch / power));
    // Enemies keep shooting while the stick is steered: after a moment it goes anyway.
    const bool hurry = Time::RealTime() > throwStartedAt_ + 2.0;
    if (stick->isPrepared && ((landed && std::abs(dYaw) < 2.f) || hurry)) {
        Release();
        nextActionAt_ = Time::RealTime() + 0.3;
    }
    return true;
}

void Bot::Fight(World& world) {
    PlayerController* pc = PlayerController::instance.Get();
    WeaponController* gun = WeaponController::instance.Get();
    Camera* cam = Camera::Main();
    if (!pc || !gun || !cam || pc->isDeath) return;
    if (ThrowDynamite(world)) return;
    if (TakeCover(world)) return;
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
        ReloadWhenQuiet(world, false);
        return;
    }
    auto* rig = Find(world, lookups_.rig, false);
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
    const Enemy* entry = EnemyOf(enemy);
    if (!entry || !AimPoint(*entry, &aim)) return;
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
