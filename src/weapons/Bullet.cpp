/*
 * Delivers a shot's effect by touch. Awake copies the damage from the weapon controller and starts
 * the removal clock. Each trigger contact is then tested against the kinds of target in turn,
 * passing on damage, a blast or a wall event, and BloodEffect adds the visuals for enemies and
 * bosses. Timed removals go through RemoveAfter, which keeps the earliest deadline in removeAt_,
 * while a bullet that stops in an enemy or vanishes at a wall is destroyed directly.
 */
#include "weapons/Bullet.h"

#include <cmath>

#include "bosses/BossHitPoint.h"
#include "enemies/EnemyHitPoint.h"
#include "props/Barrel.h"
#include "enemies/ShootableObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "player/StopActionCombat.h"
#include "weapons/Explosive.h"
#include "weapons/WeaponController.h"

using namespace platform;

RAILSHOT_COMPONENT(Bullet) {
    t.Field("damageBody", &Bullet::damageBody);
    t.Field("damageHead", &Bullet::damageHead);
    t.Field("canStick", &Bullet::canStick);
    t.Field("passEnemy", &Bullet::passEnemy);
    t.Field("bloodFX", &Bullet::bloodFX);
    t.Field("bloodAttachTemplate", &Bullet::bloodAttachTemplate);
    t.Field("effectIdx", &Bullet::effectIdx);
    t.Field("wallHitEvent", &Bullet::wallHitEvent);
}

// The damage is copied once, so a later change on the controller does not reach a bullet in
// flight. With a controller present the field values are overwritten; without one they stay.
void Bullet::Awake() {
    if (WeaponController* gun = WeaponController::instance.Get()) {
        damageBody = static_cast<float>(gun->damageBody);
        damageHead = static_cast<float>(gun->damageHead);
    }
    RemoveAfter(kLifetime);
}

void Bullet::RemoveAfter(float seconds) {
    const double at = Time::GameTime() + seconds;
    // The earliest removal wins.
    if (at >= removeAt_) return;
    // Created at game time 10, the bullet is due at 14. A loose contact at 11 asks for 13 and
    // wins; a sticking contact at 11 asks for 19 and changes nothing. The replaced routine is not
    // stopped, the earlier one simply destroys the object first.
    removeAt_ = at;
    StartRoutine(RemoveLater(seconds));
}

Routine Bullet::RemoveLater(float seconds) {
    co_await Wait(seconds);
    Destroy(GetObject());
}

void Bullet::OnTriggerEnter(Collider* other) {
    if (!other) return;
    Object* target = other->GetObject();
    const vec3 point = other->ClosestPoint(transform().Position());
    // Each test is independent of the others, in this order.
    if (EnemyHitPoint* hp = target->GetComponent<EnemyHitPoint>()) {
        hp->Hit(damageBody, damageHead);
        StartRoutine(BloodEffect(other, point));
        if (passEnemy) {
            RemoveAfter(kPassLifetime);
        } else {
            // Gone now: it deals its damage once and touches nothing else this step.
            Destroy(GetObject());
            for (Collider* c : GetObject()->GetComponents<Collider>()) c->SetEnabled(false);
            // Returning here also skips the tests below, so a bullet stopped by an enemy triggers
            // no prop, barrel or wall event through the same collider.
            return;
        }
    }
    if (ShootableObject* prop = target->GetComponent<ShootableObject>()) prop->Shoot();
    if (BossHitPoint* hp = target->GetComponent<BossHitPoint>()) {
        StartRoutine(BloodEffect(other, point));
        hp->Hit(damageBody, damageHead);
    }
    if (Explosive* bottle = target->GetComponent<Explosive>()) bottle->Explode();
    if (Barrel* barrel = target->GetComponentInParent<Barrel>()) barrel->Explosive();
    // Looked up once, on the first contact to get this far, and shared by all bullets.
    static const int wall = Layers::NameToLayer("Wall");
    if (wall >= 0 && target->Layer() == wall) {
        if (canStick) {
            if (Rigidbody* body = GetComponent<Rigidbody>()) {
                body->SetVelocity(vec3(0.f));
                body->SetImmovable(true);
            }
        } else {
            Destroy(GetObject());
        }
        // Raised for a bullet that sticks and for one that vanishes.
        wallHitEvent.Invoke();
    }
    // Reached by any contact that did not return above, even one that matched no test. A loose
    // bullet that passes an enemy therefore asks for 5 s and then for 2 s, and the 2 s count.
    RemoveAfter(canStick ? kStickLifetime : kLooseLifetime);
}

Routine Bullet::BloodEffect(Collider* other, vec3 point) {
    World* world = GetWorld();
    Ref<Object> hit = other->GetObject();
    const vec3 forward = transform().Forward();
    // Only the horizontal heading counts, so the splash stays upright. A shot along +z gives 0 +
    // 270 = 270 degrees, one along +x gives 90 + 270 = 360.
    const float yaw = std::atan2(forward.x, forward.z) * math::kRad2Deg + 180.f + 90.f;
    // Wraps the index before use: with two splashes a passing bullet goes 0, 1, then 2 becomes 0.
    // An unset entry shows nothing but still advances the index.
    if (effectIdx >= static_cast<int>(bloodFX.size()) || effectIdx < 0) effectIdx = 0;
    if (!bloodFX.empty()) {
        if (const TemplateAsset* splash = bloodFX[static_cast<size_t>(effectIdx)].Get())
            world->Instantiate(*splash, point, math::AngleAxis(yaw, math::kUp));
        effectIdx += 1;
    }
    Object* target = hit.Get();
    // The search starts from the root of the object hit, so the decal can go to the nearest part
    // of the whole body and not just to the collider touched. As a child of that part it moves
    // along with it.
    Object* part =
        target ? StopActionCombat::GetNearestObject(target->transform().Root()->GetObject(), point)
               : nullptr;
    if (part && bloodAttachTemplate) {
        bloodDirection = forward;
        const quat rotation =
            math::LookRotation(forward, forward) * math::AngleAxis(90.f, math::kRight);
        if (Object* decal = world->Instantiate(*bloodAttachTemplate.Get(), point, rotation)) {
            decal->transform().SetParent(&part->transform(), true);
            Destroy(decal, kDecalLifetime);
        }
    }
    co_await Wait(kBloodHold);
}
