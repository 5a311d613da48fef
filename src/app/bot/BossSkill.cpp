/*
 * Runs the boss fight a frame at a time, from the BossFightStart event until the next scene load,
 * standing back once the boss or the player is dead. Step settles cover first, then gives way to
 * bottles and living men, and last picks a target in sight and drags the view onto it. Returning
 * true keeps the frame, while false passes it to the next skill of the phase. The target, its last
 * point and several timestamps carry over between frames, and Cover and Aim work through the bot
 * pointer that Step stores first.
 */
#include "app/bot/BossSkill.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/bot/Bot.h"
#include "bosses/Boss4.h"
#include "bosses/Boss6.h"
#include "bosses/Boss8.h"
#include "bosses/Boss8Armor.h"
#include "bosses/BossController.h"
#include "bosses/BossHitPoint.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHitPoint.h"
#include "enemies/ShootableObject.h"
#include "level/CrackControll.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Math.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "player/CoverButtons.h"
#include "player/FPSCameraController.h"
#include "player/PlayerController.h"
#include "player/StopActionCombat.h"
#include "weapons/Explosive.h"
#include "weapons/Molotof.h"
#include "weapons/WeaponController.h"

namespace app {

using namespace platform;

namespace {
constexpr float kAimTolerance = 0.5f;     // degrees
constexpr double kSettleSeconds = 0.015;  // on target this long before the shot goes
constexpr double kGiveUpSeconds = 2.0;    // a drag that never gets on target is let go
constexpr double kCalmSeconds = 0.4;      // no threat this long: out of cover again
constexpr float kHeadWithin = 14.f;       // metres: close enough to aim at the head

// Heading in degrees, measured from +z towards +x: (0,0,1) gives 0 and (1,0,0) gives 90.
float Yaw(const vec3& d) {
    return std::atan2(d.x, d.z) * math::kRad2Deg;
}
// Looking up is negative: (0,1,0) gives -90. The clamp keeps a rounding error from pushing asin
// out of its domain, and a zero vector gives 0 instead of a division by zero.
float Pitch(const vec3& d) {
    const float l = glm::length(d);
    return l > 0 ? -std::asin(std::clamp(d.y / l, -1.f, 1.f)) * math::kRad2Deg : 0.f;
}
// The collider's centre is in its own local space, so it goes through the collider's transform. An
// object without a collider answers with its position.
vec3 Centre(Object* o) {
    if (auto* c = o->GetComponent<Collider>()) return c->transform().TransformPoint(c->center);
    return o->transform().Position();
}
bool InState(const BossController* boss, std::initializer_list<const char*> states) {
    const Animator* a = boss->Anim();
    if (!a) return false;
    for (const char* s : states)
        if (a->IsInState(s)) return true;
    return false;
}
}  // namespace

// Clearing target_ is enough to retire lastPoint_: the next target differs from null, so Aim skips
// the velocity and restarts the settle time.
void BossSkill::OnSceneLoaded(Bot&, int) {
    fighting_ = false;
    target_ = nullptr;
    calmSince_ = -1;
}

// Nothing here turns the flag off when the boss dies; Step checks for that itself, and the next
// scene load clears it.
void BossSkill::OnBusEvent(Bot&, const char* name) {
    if (std::strcmp(name, "BossFightStart") == 0) fighting_ = true;
}

// The boss's kind is told by the component on its root object, and each kind has its own signs of
// an attack. A boss with neither Boss6 nor Boss8 falls through to the "Shoot" state.
bool BossSkill::Threat(BossController* boss) const {
    Object* o = boss->GetObject();
    // Fire gathering over the stop.
    if (auto* b6 = o->GetComponent<Boss6>()) {
        if (InState(boss, {"Order"})) return true;
        for (const auto& ring : b6->blastVFX)
            if (ring && ring->ActiveInHierarchy()) return true;
        return false;
    }
    // The slam and the quake: both land on the stop.
    if (auto* b8 = o->GetComponent<Boss8>()) {
        if (InState(boss, {"Attack", "Attack2"})) return true;
        // Open cracks keep the threat up after the attack animation has ended, until they start
        // closing.
        CrackControll* crack = b8->crackControll.Get();
        return crack && !crack->_cracks.empty() && !crack->IsClosing();
    }
    // A gun being levelled at the player.
    return InState(boss, {"Shoot"});
}

// True means the frame is spent on cover and Step must not aim. False means the player is out of
// cover and either has no need of it or cannot take it now, so the fight goes on.
bool BossSkill::Cover(World& world, bool threat) {
    PlayerController* pc = PlayerController::instance.Get();
    auto* buttons = world.FindObjectOfType<CoverButtons>(true);
    if (!pc || !buttons) return false;
    const double now = Time::RealTime();
    if (threat) calmSince_ = -1;
    if (pc->inCover) {
        if (threat) return true;
        // The first calm frame starts the clock and a new threat resets it. If calm starts at
        // 10.0, the bot stays down until 10.4 and then taps its way out. A tap refused by the tap
        // gap is tried again next frame, as inCover is still set.
        if (calmSince_ < 0) calmSince_ = now;
        if (now - calmSince_ < kCalmSeconds) return true;
        if (buttons->coverOutButton) bot_->TapButton(world, buttons->coverOutButton->GetObject());
        return true;
    }
    if (!threat || !pc->canCover || pc->lockCover || !buttons->coverInButton) return false;
    // Let go here and not left to TapAt, because TapButton gives up before reaching TapAt while
    // the tap gap is running, and the drag would stay on.
    if (bot_->hand() == Bot::Hand::Dragging) bot_->Release();
    bot_->TapButton(world, buttons->coverInButton->GetObject());
    return true;
}

// Casts from the camera through the point and judges the first collider met. Points nearer than 1
// are refused, and the ray runs 1 past the point so that it does not stop short of a surface
// there.
bool BossSkill::InSight(const vec3& point, const Object* target, const BossController* boss) const {
    Camera* cam = Camera::Main();
    if (!cam) return false;
    const vec3 eye = cam->transform().Position();
    const float d = glm::length(point - eye);
    RaycastHit hit;
    if (d < 1.f || !Physics::Raycast(eye, glm::normalize(point - eye), &hit, d + 1.f)) return false;
    const Collider* c = hit.collider.Get();
    if (!c) return false;
    if (c->GetObject() == target) return true;
    // Another part of the same boss in front of it is worth the shot too.
    return c->GetObject()->GetComponentInParent<BossController>() == boss &&
           (c->GetObject()->GetComponent<BossHitPoint>() ||
            c->GetObject()->GetComponent<ShootableObject>());
}

// Tries the groups of targets in order and returns the nearest visible one of the first group that
// has any. The point is written only along with a candidate that passed, so it holds nothing
// useful when the result is null. Without a camera InSight refuses everything, and the zero eye
// position does no harm.
Object* BossSkill::PickTarget(World& world, BossController* boss, vec3* point) {
    (void)world;
    Object* root = boss->GetObject();
    Camera* cam = Camera::Main();
    const vec3 eye = cam ? cam->transform().Position() : vec3(0);
    auto pick = [&](const std::vector<Object*>& candidates) -> Object* {
        Object* best = nullptr;
        float bestD = 1e9f;
        for (Object* o : candidates) {
            const vec3 p = Centre(o);
            const float d = glm::length(p - eye);
            // Distance is compared first, so the ray is cast only for a candidate that would win.
            // With 12, 9 and 10 all in sight, 12 and then 9 are taken and 10 costs no ray.
            if (d < bestD && InSight(p, o, boss)) {
                best = o;
                bestD = d;
                *point = p;
            }
        }
        return best;
    };
    // The balloons bring the balloon boss down whatever its health.
    if (root->GetComponent<Boss4>()) {
        // With no balloon in sight the balloon boss is treated like the others below.
        std::vector<Object*> balloons;
        for (ShootableObject* s : root->GetComponentsInChildren<ShootableObject>())
            balloons.push_back(s->GetObject());
        if (Object* b = pick(balloons)) return b;
    }
    // Armour first: the body beneath takes no shot until its plate is gone.
    std::vector<Object*> plates;
    for (Boss8Armor* a : root->GetComponentsInChildren<Boss8Armor>())
        plates.push_back(a->GetObject());
    if (Object* p = pick(plates)) return p;
    // The head when near, else the body.
    std::vector<Object*> heads, bodies;
    for (BossHitPoint* hp : root->GetComponentsInChildren<BossHitPoint>())
        (hp->hitPointType == HitPointType::Head ? heads : bodies).push_back(hp->GetObject());
    // At a distance of 10 the order is head, then body; at 20 it is body first, with the head as
    // the last resort.
    const bool near = glm::length(root->transform().Position() - eye) < kHeadWithin;
    if (near)
        if (Object* h = pick(heads)) return h;
    if (Object* b = pick(bodies)) return b;
    return pick(heads);
}

// True makes Step return false before it touches the hand, so a drag under way carries over to the
// next skill.
bool BossSkill::OthersFirst(World& world) const {
    for (Explosive* e : world.FindObjectsOfType<Explosive>()) {
        Molotof* m = e->molotof.Get();
        if (m && m->molotof && m->molotof->ActiveInHierarchy()) return true;
    }
    // A living man in sight: one out of sight would keep the bot from the boss for nothing.
    Camera* cam = Camera::Main();
    if (!cam) return false;
    const vec3 eye = cam->transform().Position();
    for (EnemyController* e : world.FindObjectsOfType<EnemyController>()) {
        if (e->isDeath || e->enemyHealth <= 0.f) continue;
        // One visible hit point is enough, and the ray may meet any collider under the same enemy,
        // not just the one aimed at.
        for (EnemyHitPoint* hp : e->GetObject()->GetComponentsInChildren<EnemyHitPoint>()) {
            const vec3 p = Centre(hp->GetObject());
            const float d = glm::length(p - eye);
            RaycastHit hit;
            if (d > 1.f && Physics::Raycast(eye, glm::normalize(p - eye), &hit, d + 1.f) &&
                hit.collider &&
                hit.collider->GetObject()->GetComponentInParent<EnemyController>() == e)
                return true;
        }
    }
    return false;
}

// One frame of aiming. A free hand only presses down on a spot clear of UI, and the dragging
// starts on a later frame, once the hand counts as dragging.
void BossSkill::Aim(World& world, Object* target, const vec3& point) {
    Camera* cam = Camera::Main();
    WeaponController* gun = WeaponController::instance.Get();
    if (!cam || !gun) return;
    const double now = Time::RealTime();
    if (bot_->hand() == Bot::Hand::Free) {
        vec2 p;
        if (!bot_->Ready() || !bot_->FreePoint(world, &p)) return;
        bot_->PressAndHold(p);
        heldSince_ = now;
        return;
    }
    // A moving boss is led by a frame, as a person leads a moving target.
    vec3 velocity(0.f);
    // Velocity is taken over game time, and only for the same target with the clock moved on,
    // which also rules out dividing by zero. A target that moved 0.1 in 0.02 s has speed 5, and a
    // 0.02 s frame leads it by 0.1.
    const double t = Time::GameTime();
    if (target == target_.Get() && lastPointAt_ >= 0 && t > lastPointAt_)
        velocity = (point - lastPoint_) / static_cast<float>(t - lastPointAt_);
    if (target != target_.Get()) aimedSince_ = -1;
    target_ = target;
    lastPoint_ = point;
    lastPointAt_ = t;
    auto* rig = world.FindObjectOfType<FPSCameraController>();
    const float perPixel = rig && rig->DegreesPerPixel() > 0 ? rig->DegreesPerPixel() : 0.05f;
    const vec3 eye = cam->transform().Position();
    const vec3 f = cam->transform().Forward();
    const vec3 ahead = point + velocity * bot_->FrameSeconds();
    // The error is measured to the point itself, while the drag below goes to the led point. The
    // lead therefore does not count as being off target.
    const float dYaw = math::DeltaAngle(Yaw(f), Yaw(point - eye));
    const float dPitch = math::DeltaAngle(Pitch(f), Pitch(point - eye));
    // Angles become pixels through the rig's rate: 2 degrees at 0.05 per pixel is a 40 pixel drag.
    // The vertical part is negated because Pitch falls as the view rises.
    bot_->MoveTo(bot_->Pointer() +
                 vec2(math::DeltaAngle(Yaw(f), Yaw(ahead - eye)) / perPixel,
                      -math::DeltaAngle(Pitch(f), Pitch(ahead - eye)) / perPixel));
    if (std::abs(dYaw) >= kAimTolerance || std::abs(dPitch) >= kAimTolerance) {
        aimedSince_ = -1;
        // After the lift, a later call presses again on a fresh free point.
        if (now - heldSince_ > kGiveUpSeconds) bot_->Release();
        return;
    }
    if (aimedSince_ < 0) aimedSince_ = now;
    if (gun->currentShootStyle == ShootType::Automatic) return;  // held: it keeps firing
    // The lift takes effect in the coming frame, so both clocks are read one frame ahead. At 60
    // frames a second the first frame on target already counts 0.0167 s, over the 0.015 needed; at
    // 120 it takes a second one. The gun's cooldown runs on game time, hence the time scale.
    const double shotAt = now + bot_->FrameSeconds();
    const double gameShotAt = Time::GameTime() + bot_->FrameSeconds() * Time::TimeScale();
    if (shotAt - aimedSince_ >= kSettleSeconds && gun->CanShootAt(gameShotAt)) {
        bot_->Release();
        bot_->WaitUntil(now + 0.05);
    }
}

// Cover comes before OthersFirst, so an attack is ducked even while men or bottles are about.
bool BossSkill::Step(Bot& bot, World& world) {
    bot_ = &bot;
    if (!fighting_) return false;
    BossController* boss = world.FindObjectOfType<BossController>();
    PlayerController* pc = PlayerController::instance.Get();
    if (!boss || boss->isDeath || !pc || pc->isDeath) return false;
    if (Cover(world, Threat(boss))) return true;
    if (OthersFirst(world)) return false;
    auto* combat = pc->GetObject()->GetComponent<StopActionCombat>();
    if (!combat || !combat->IsActiveAndEnabled()) return false;
    vec3 point;
    Object* target = PickTarget(world, boss, &point);
    if (!target) {
        // Otherwise the finger would still be down, following nothing, when the next skill is
        // asked.
        if (bot_->hand() == Bot::Hand::Dragging) bot_->Release();
        return false;  // nothing in sight: FightSkill reloads meanwhile
    }
    Aim(world, target, point);
    return true;
}

}  // namespace app
