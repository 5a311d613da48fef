#include "app/bot/FightSkill.h"

#include <algorithm>
#include <cmath>

#include "app/bot/Bot.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHitPoint.h"
#include "enemies/EnemyStats.h"
#include "hud/DynamiteIncreaseUI.h"
#include "hud/DynamiteSkillButton.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Math.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "player/CoverButtons.h"
#include "player/FPSCameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/StopActionCombat.h"
#include "weapons/BulletSystem.h"
#include "weapons/Dynamite.h"
#include "weapons/Explosive.h"
#include "weapons/Molotof.h"
#include "weapons/TrajectoryPredictor.h"
#include "weapons/WeaponController.h"

namespace app {

using namespace platform;

namespace {
constexpr float kAimTolerance = 0.6f;  // degrees
constexpr float kMaxSightDistance = 60.f;
// A person's timing, in seconds whatever the frame rate.
constexpr double kSettleSeconds = 0.015;    // on target this long before the shot goes
constexpr double kGiveUpSeconds = 2.0;      // a drag that never gets on target is let go
constexpr double kArcGiveUpSeconds = 5.0;   // a stick whose arc never shows is let go
constexpr double kThrowHurrySeconds = 2.0;  // a stick in hand this long goes, landed or not
constexpr float kArcPitchGain = 5.f;        // degrees a second per metre the marker is off
constexpr float kArcPitchRate = 90.f;       // degrees a second at most while steering the arc
constexpr float kLandedWithin = 2.f;        // metres from the crowd's middle: let go
constexpr float kCrowdRadius = 6.f;         // a crowd: enemies this close to their middle
constexpr int kHurt = 40;                   // health under which the bot hides where it can
constexpr double kAdOfferGap = 8.0;         // seconds between taps on an ad offer
constexpr double kLookAgainSeconds = 2.0;   // a fight's lookups are renewed this often

float Yaw(const vec3& d) {
    return std::atan2(d.x, d.z) * math::kRad2Deg;
}
float Pitch(const vec3& d) {
    float l = glm::length(d);
    return l > 0 ? -std::asin(std::clamp(d.y / l, -1.f, 1.f)) * math::kRad2Deg : 0.f;
}
}  // namespace

template <class T>
void FightSkill::Found<T>::Refresh(World& world) {
    all.clear();
    for (T* t : world.FindObjectsOfType<T>(true)) all.emplace_back(t);
}

template <class T>
T* FightSkill::Found<T>::Active() const {
    for (const Ref<T>& r : all)
        if (T* t = r.Get(); t && t->GetObject()->ActiveInHierarchy()) return t;
    return nullptr;
}

template <class T>
T* FightSkill::Found<T>::Any() const {
    for (const Ref<T>& r : all)
        if (T* t = r.Get()) return t;
    return nullptr;
}

void FightSkill::OnSceneLoaded(Bot&, int) {
    target_ = nullptr;
    throwing_ = false;
    seen_.stale = true;
}

void FightSkill::RefreshLookups(World& world) {
    Lookups& s = seen_;
    const PlayerController* pc = PlayerController::instance.Get();
    const auto* combat = pc ? pc->GetObject()->GetComponent<StopActionCombat>() : nullptr;
    const bool moving = pc && pc->isMoving;
    const bool inCombat = combat && combat->IsActiveAndEnabled();
    // A new stop area (arrived, or walking on), or a while into the fight.
    if (!s.stale && moving == s.moving && inCombat == s.inCombat &&
        Time::RealTime() < s.refreshedAt + kLookAgainSeconds)
        return;
    s.stale = false;
    s.refreshedAt = Time::RealTime();
    s.moving = moving;
    s.inCombat = inCombat;
    s.enemies.clear();
    s.index.clear();
    for (EnemyController* e : world.FindObjectsOfType<EnemyController>(true)) {
        KnownEnemy k;
        k.enemy = e;
        for (EnemyHitPoint* hp : e->GetObject()->GetComponentsInChildren<EnemyHitPoint>(true))
            k.hitPoints.emplace_back(hp);
        s.index[e] = s.enemies.size();
        s.enemies.push_back(std::move(k));
    }
    s.explosives.Refresh(world);
    s.cover.Refresh(world);
    s.hud.Refresh(world);
    s.tnt.Refresh(world);
    s.stick.Refresh(world);
    s.predictor.Refresh(world);
    s.rig.Refresh(world);
    s.adOffer.Refresh(world);
    s.sightFrame = -1;
}

bool FightSkill::AimPoint(EnemyController* enemy, vec3* point) const {
    // Heads take the most damage: aim there when close enough to hit one reliably, else at
    // the body, the bigger target.
    Camera* cam = Camera::Main();
    const vec3 eye = cam ? cam->transform().Position() : vec3(0);
    const float d = glm::length(enemy->transform().Position() - eye);
    const HitPointType want = d < 16.f ? HitPointType::Head : HitPointType::Body;
    const EnemyHitPoint* best = nullptr;
    auto consider = [&](EnemyHitPoint* hp) {
        if (!best || (hp->hitPointType == want && best->hitPointType != want)) best = hp;
    };
    auto known = seen_.index.find(enemy);
    if (known != seen_.index.end() && seen_.enemies[known->second].enemy.Get() == enemy) {
        for (const Ref<EnemyHitPoint>& r : seen_.enemies[known->second].hitPoints)
            if (EnemyHitPoint* hp = r.Get(); hp && hp->GetObject()->ActiveInHierarchy())
                consider(hp);
    } else {  // made since the last look
        for (EnemyHitPoint* hp : enemy->GetObject()->GetComponentsInChildren<EnemyHitPoint>())
            consider(hp);
    }
    if (!best) return false;
    if (auto* col = best->GetObject()->GetComponent<Collider>())
        *point = col->transform().TransformPoint(col->center);
    else
        *point = best->transform().Position();
    return true;
}

const std::vector<EnemyController*>& FightSkill::EnemiesInSight(World& world) {
    std::vector<EnemyController*>& out = seen_.inSight;
    if (seen_.sightFrame == Time::FrameCount()) return out;
    RefreshLookups(world);
    seen_.sightFrame = Time::FrameCount();
    out.clear();
    std::vector<std::pair<float, EnemyController*>> seen;
    Camera* cam = Camera::Main();
    if (!cam) return out;
    const vec3 eye = cam->transform().Position();
    for (const KnownEnemy& k : seen_.enemies) {
        EnemyController* e = k.enemy.Get();
        if (!e || !e->GetObject()->ActiveInHierarchy() || e->isDeath) continue;
        vec3 p;
        if (!AimPoint(e, &p)) continue;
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
    for (auto& [d, e] : seen) out.push_back(e);
    return out;
}

Object* FightSkill::BottleInSight(World& world) const {
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    const vec3 eye = cam->transform().Position();
    Object* best = nullptr;
    float bestD = kMaxSightDistance;
    // Thrown bottles at the scene's root, and any the scene had at the last look.
    std::vector<Explosive*> bottles;
    for (Object* r : world.Roots())
        if (r->ActiveInHierarchy())
            if (Explosive* e = r->GetComponent<Explosive>()) bottles.push_back(e);
    for (const Ref<Explosive>& r : seen_.explosives.all)
        if (Explosive* e = r.Get(); e && e->GetObject()->ActiveInHierarchy()) bottles.push_back(e);
    for (Explosive* e : bottles) {
        Molotof* m = e->molotof.Get();
        if (!m || !m->molotof || !m->molotof->ActiveInHierarchy()) continue;  // burst already
        const vec3 p = e->transform().Position();
        const float d = glm::length(p - eye);
        if (d >= bestD || d < 1.f) continue;
        RaycastHit hit;
        if (!Physics::Raycast(eye, glm::normalize(p - eye), &hit, d + 1.f)) continue;
        if (!hit.collider || hit.collider->GetObject() != e->GetObject()) continue;
        best = e->GetObject();
        bestD = d;
    }
    return best;
}

EnemyController* FightSkill::PickTarget(World& world) {
    const auto& seen = EnemiesInSight(world);
    return seen.empty() ? nullptr : seen.front();
}

bool FightSkill::TakeCover(World& world) {
    // Hurt and the area offers cover: duck for a moment, then come out and fight on.
    PlayerController* pc = PlayerController::instance.Get();
    auto* buttons = seen_.cover.Any();
    auto* health = pc ? pc->GetObject()->GetComponentInChildren<PlayerHealth>(true) : nullptr;
    if (!pc || !buttons || !health) return false;
    if (pc->inCover) {
        if (Time::RealTime() >= coverUntil_ && buttons->coverOutButton &&
            bot_->TapButton(world, buttons->coverOutButton->GetObject()))
            nextCoverAt_ = Time::RealTime() + 4.0;  // fight a while before hiding again
        return true;
    }
    if (!pc->canCover || health->playerHealth >= kHurt || !buttons->coverInButton) return false;
    if (Time::RealTime() < nextCoverAt_) return false;
    if (!bot_->TapButton(world, buttons->coverInButton->GetObject())) return false;
    coverUntil_ = Time::RealTime() + 1.5;
    return true;
}

bool FightSkill::ReloadWhenQuiet(World& world, bool targetInSight) {
    WeaponController* gun = WeaponController::instance.Get();
    auto* hud = seen_.hud.Active();
    if (!gun || !hud || !hud->reloadButton || targetInSight || gun->isReloading) return false;
    if (gun->currentBullet * 2 >= gun->bulletCount) return false;
    return bot_->TapButton(world, hud->reloadButton->GetObject());
}

bool FightSkill::FindCrowd(World& world, vec3* centre) {
    // Three or more in sight, close together.
    const auto& seen = EnemiesInSight(world);
    if (seen.size() < 3) return false;
    vec3 c(0);
    for (auto* e : seen) c += e->transform().Position();
    c /= static_cast<float>(seen.size());
    for (auto* e : seen)
        if (glm::length(e->transform().Position() - c) > kCrowdRadius) return false;
    *centre = c;
    return true;
}

bool FightSkill::ThrowDynamite(World& world) {
    WeaponController* gun = WeaponController::instance.Get();
    if (!gun) return false;
    auto* button = seen_.tnt.Active();
    if (!throwing_) {
        vec3 centre;
        if (gun->DynamiteCount <= 0 || !FindCrowd(world, &centre)) return false;
        if (!button || !bot_->TapButton(world, button->GetObject())) return false;
        throwing_ = true;
        throwAt_ = centre;
        throwStartedAt_ = Time::RealTime();
        return true;
    }
    if (!gun->isDynamiteUsing) {  // thrown (or put away)
        throwing_ = false;
        return false;
    }
    auto* stick = seen_.stick.Active();
    auto* predictor = seen_.predictor.Active();
    Camera* cam = Camera::Main();
    if (!stick || !cam) return true;
    if (bot_->hand() == Bot::Hand::Free) {
        // Before the press: the crowd may have been shot down or broken up, or the bot is hurt
        // where it could hide. The TNT button, pressed again, puts the stick away and brings
        // the gun back (cover needs the gun in hand).
        vec3 centre;
        const bool crowd = FindCrowd(world, &centre);
        if (crowd) throwAt_ = centre;
        if (!crowd || WantsCover()) {
            if (button && bot_->TapButton(world, button->GetObject())) throwing_ = false;
            return true;
        }
        vec2 p;
        if (bot_->Ready() && bot_->FreePoint(world, &p)) {
            bot_->PressAndHold(p);
            heldSince_ = Time::RealTime();
        }
        return true;
    }
    if (Time::RealTime() - heldSince_ > kArcGiveUpSeconds) {  // could not find the arc: let go
        bot_->Release();
        throwing_ = false;
        return true;
    }
    // Steer by the landing marker the game shows: turn towards the crowd and, once the arc is
    // up, lift or drop the view until the marker lands among them, then let go. The view
    // moves by the clock (degrees a second), so it settles alike at any frame rate.
    const float power = DegreesPerPixel(world);
    const vec3 eye = cam->transform().Position();
    const float dYaw = math::DeltaAngle(Yaw(cam->transform().Forward()), Yaw(throwAt_ - eye));
    const float maxStep = kArcPitchRate * bot_->FrameSeconds();
    float dPitch = 0.f;
    bool landed = false;
    if (!stick->isPrepared) {
        dPitch = 0.f;  // the hand is still drawing back: no arc to go by yet
    } else if (predictor && predictor->hitMarker && predictor->hitMarker->ActiveInHierarchy()) {
        const vec3 m = predictor->hitMarker->transform().Position();
        const float far = glm::length(vec2(m.x - eye.x, m.z - eye.z));
        const float want = glm::length(vec2(throwAt_.x - eye.x, throwAt_.z - eye.z));
        // Too far: look down a little (pitch grows downwards).
        dPitch = std::clamp((far - want) * kArcPitchGain * bot_->FrameSeconds(), -maxStep, maxStep);
        landed = std::abs(far - want) < kLandedWithin;
    } else {
        dPitch = maxStep;  // the arc lands nowhere in reach: it flies too high, look lower
    }
    bot_->MoveTo(bot_->Pointer() + vec2(dYaw / power, -dPitch / power));
    // Enemies keep shooting while the stick is steered: after a moment it goes anyway.
    const bool hurry = Time::RealTime() > throwStartedAt_ + kThrowHurrySeconds;
    if (stick->isPrepared && ((landed && std::abs(dYaw) < 2.f) || hurry)) {
        bot_->Release();
        bot_->WaitUntil(Time::RealTime() + 0.3);
    }
    return true;
}

bool FightSkill::WantsCover() const {
    const PlayerController* pc = PlayerController::instance.Get();
    auto* health = pc ? pc->GetObject()->GetComponentInChildren<PlayerHealth>(true) : nullptr;
    return pc && health && pc->canCover && !pc->lockCover && health->playerHealth < kHurt &&
           Time::RealTime() >= nextCoverAt_;
}

bool FightSkill::TakeDynamiteAdOffer(World& world) {
    WeaponController* gun = WeaponController::instance.Get();
    if (!gun || gun->DynamiteCount > 0 || throwing_ || Time::RealTime() < nextAdOfferAt_)
        return false;
    auto* offer = seen_.adOffer.Active();
    Button* ad = offer ? offer->rvBuy.Get() : nullptr;
    if (!ad || !bot_->TapButton(world, ad->GetObject())) return false;
    // With no ad ready the tap is only a click: try again a while later.
    nextAdOfferAt_ = Time::RealTime() + kAdOfferGap;
    return true;
}

bool FightSkill::Step(Bot& bot, World& world) {
    bot_ = &bot;
    PlayerController* pc = PlayerController::instance.Get();
    WeaponController* gun = WeaponController::instance.Get();
    Camera* cam = Camera::Main();
    if (!pc || !gun || !cam || pc->isDeath) return false;
    RefreshLookups(world);
    if (ThrowDynamite(world)) return true;
    if (TakeCover(world)) return true;
    auto* combat = pc->GetObject()->GetComponent<StopActionCombat>();
    const bool inCombat = combat && combat->IsActiveAndEnabled() && !pc->inCover;
    if (!inCombat) {
        if (bot_->hand() == Bot::Hand::Dragging) bot_->Release();
        target_ = nullptr;
        TakeDynamiteAdOffer(world);  // between stops: nothing to miss while it plays
        return true;
    }
    // A bottle in the air burns where it lands: shoot it down first.
    Object* bottle = BottleInSight(world);
    if (bottle != bottle_.Get()) {
        bottle_ = bottle;
        aimedSince_ = -1;
    }
    EnemyController* enemy = target_.Get();
    if (!enemy || enemy->isDeath) {
        enemy = PickTarget(world);
        target_ = enemy;
        if (!bottle) aimedSince_ = -1;
        // A new target takes a moment to see and react to, as it would a person.
        if (enemy) reactUntil_ = Time::RealTime() + bot_->Reaction();
    }
    if (!enemy && !bottle) {
        if (bot_->hand() == Bot::Hand::Dragging) bot_->Release();
        if (!ReloadWhenQuiet(world, false)) TakeDynamiteAdOffer(world);
        return true;
    }
    const float power = DegreesPerPixel(world);
    const double now = Time::RealTime();
    if (now < reactUntil_ && !bottle) return true;
    if (bot_->hand() == Bot::Hand::Free) {
        if (!bot_->Ready()) return true;
        vec2 p;
        if (!bot_->FreePoint(world, &p)) return true;
        bot_->PressAndHold(p);
        heldSince_ = now;
        return true;
    }
    vec3 aim;
    if (bottle)
        aim = bottle->transform().Position();
    else if (!AimPoint(enemy, &aim))
        return true;
    Object* aimed = bottle ? bottle : enemy->GetObject();
    const vec3 eye = cam->transform().Position();
    const vec3 f = cam->transform().Forward();
    const float dYaw = math::DeltaAngle(Yaw(f), Yaw(aim - eye));
    const float dPitch = math::DeltaAngle(Pitch(f), Pitch(aim - eye));
    // The view follows the finger: yaw grows with x, pitch falls as y grows. The finger goes
    // where the target will be when the view gets there, a frame from now, as a person leads
    // a moving target; aiming at where it was would trail a fast bottle by a frame's flight
    // and miss it more the lower the frame rate.
    const vec3 ahead = aim + TrackVelocity(aimed, aim) * bot_->FrameSeconds();
    const float leadYaw = math::DeltaAngle(Yaw(f), Yaw(ahead - eye));
    const float leadPitch = math::DeltaAngle(Pitch(f), Pitch(ahead - eye));
    bot_->MoveTo(bot_->Pointer() + vec2(leadYaw / power, -leadPitch / power));
    // The shot flies from the view as it is now (a lifted finger turns nothing).
    const bool onTarget = std::abs(dYaw) < kAimTolerance && std::abs(dPitch) < kAimTolerance;
    if (!onTarget) {
        aimedSince_ = -1;
        if (now - heldSince_ > kGiveUpSeconds) bot_->Release();  // take a new grip
        return true;
    }
    if (aimedSince_ < 0) aimedSince_ = now;
    if (gun->currentShootStyle == ShootType::Automatic) return true;  // held: the gun keeps firing
    // Lift to fire once the view has settled and the gun is up again by the coming frame,
    // counted in seconds, so the bot shoots as often at any frame rate.
    const double shotAt = now + bot_->FrameSeconds();
    const double gameShotAt = Time::GameTime() + bot_->FrameSeconds() * Time::TimeScale();
    if (shotAt - aimedSince_ >= kSettleSeconds && gun->CanShootAt(gameShotAt)) {
        bot_->Release();
        bot_->WaitUntil(now + 0.05);
    }
    return true;
}

float FightSkill::DegreesPerPixel(World& world) const {
    // The same finger movement turns the view less on a taller screen.
    auto* rig = seen_.rig.Active();
    const float perPixel = rig ? rig->DegreesPerPixel() : 0.f;
    return perPixel > 0 ? perPixel : 0.05f;
}

vec3 FightSkill::TrackVelocity(Object* target, const vec3& point) {
    const double t = Time::GameTime();
    vec3 velocity(0.f);
    if (target == tracked_.Get() && t > trackedAt_)
        velocity = (point - trackedPoint_) / static_cast<float>(t - trackedAt_);
    tracked_ = target;
    trackedPoint_ = point;
    trackedAt_ = t;
    return velocity;
}

}  // namespace app
