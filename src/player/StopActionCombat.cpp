#include "player/StopActionCombat.h"

#include <cmath>

#include "bosses/BossHitPoint.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "enemies/EnemyHitPoint.h"
#include "enemies/ShootableObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"
#include "player/FPSCameraController.h"
#include "props/Barrel.h"
#include "weapons/Bullet.h"
#include "weapons/Explosive.h"
#include "weapons/WeaponController.h"

using namespace platform;

RAILSHOT_COMPONENT(StopActionCombat) {
    t.Field("fPSCameraController", &StopActionCombat::fPSCameraController);
    t.Field("bloodFX", &StopActionCombat::bloodFX);
    t.Field("bloodAttachTemplate", &StopActionCombat::bloodAttachTemplate);
    t.Op("DynamiteOpen", &StopActionCombat::DynamiteOpen);
    t.Op("DynamiteClose", &StopActionCombat::DynamiteClose);
}

void StopActionCombat::OnEnable() {
    if (FPSCameraController* rig = fPSCameraController.Get()) rig->SetEnabled(true);
    EventManager::OnUsingDynamite.Subscribe(this, &StopActionCombat::DynamiteOpen);
    EventManager::OnDynamiteThrowed.Subscribe(this, &StopActionCombat::DynamiteClose);
    // The stick may have been taken up or thrown while the mode was closed (the dynamite
    // lesson closes it and opens it again as the button is pressed): hold what is in hand
    // now, or the release of a throw would fire the gun too.
    const WeaponController* gun = Gun();
    dynamiteOpen = gun && gun->isDynamiteUsing;
}

void StopActionCombat::OnDisable() {
    if (FPSCameraController* rig = fPSCameraController.Get()) rig->SetEnabled(false);
    EventManager::OnUsingDynamite.Unsubscribe(this, &StopActionCombat::DynamiteOpen);
    EventManager::OnDynamiteThrowed.Unsubscribe(this, &StopActionCombat::DynamiteClose);
}

void StopActionCombat::Start() {
    weaponController = GetComponent<WeaponController>();
    if (!weaponController) weaponController = WeaponController::instance;
}

WeaponController* StopActionCombat::Gun() {
    WeaponController* gun = weaponController.Get();
    if (!gun) weaponController = gun = WeaponController::instance.Get();
    return gun;
}

vec2 StopActionCombat::ScreenCenter() {
    // Halved in integers: an odd width aims half a pixel left of the true centre.
    const int x = Screen::Width() / 2;
    const int y = Screen::Height() / 2;
    return vec2(static_cast<float>(x), static_cast<float>(y));
}

bool StopActionCombat::PointerOverUI() {
    if (Input::TouchSupported())
        return Input::TouchCount() > 0 && IsPointerOverUI(Input::GetTouch(0).fingerId);
    return IsPointerOverUI(-1);
}

bool StopActionCombat::LiftedThisFrame() {
    if (Input::TouchSupported()) {
        if (Input::TouchCount() == 0) return false;
        const TouchPhase phase = Input::GetTouch(0).phase;
        return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    }
    return Input::GetMouseButtonUp(0);
}

void StopActionCombat::Update() {
    GameManager* game = GameManager::instance.Get();
    if (!game || !game->isGameStart) return;
    WeaponController* gun = Gun();
    if (gun && gun->sniperOpen) return;
    if (!game->isGamePlayable || PointerOverUI() || dynamiteOpen) {
        // Nothing fires, but a lifted finger still ends an automatic stream (over a button,
        // with dynamite in hand, in a cut-in): its firing animation must not run on.
        if (gun && gun->currentShootStyle == ShootType::Automatic && LiftedThisFrame())
            EventManager::MachineGunShootStop.Raise();
        return;
    }
    ShootMechanism();
}

void StopActionCombat::ShootMechanism() {
    WeaponController* gun = Gun();
    const bool automatic = gun && gun->currentShootStyle == ShootType::Automatic;
    if (Input::TouchSupported()) {
        if (Input::TouchCount() == 0) return;
        const Touch touch = Input::GetTouch(0);
        if (IsPointerOverUI(touch.fingerId)) return;
        if (touch.phase == TouchPhase::Ended) {
            FireOnRelease();
            return;
        }
        // A cancelled finger fires nothing but ends an automatic stream like a lift.
        if (touch.phase == TouchPhase::Canceled && automatic)
            EventManager::MachineGunShootStop.Raise();
        // Touched down this frame, or cancelled: nothing to fire.
        if (touch.phase != TouchPhase::Stationary && touch.phase != TouchPhase::Moved) return;
    } else {
        if (IsPointerOverUI(-1)) return;
        if (Input::GetMouseButtonUp(0)) FireOnRelease();
        if (!Input::GetMouseButton(0)) return;
    }
    // The finger is held: an automatic gun fires at its cadence.
    if (automatic && Time::RealTime() + kTimeEpsilon >= nextFireTime) AutomaticShoot();
}

void StopActionCombat::FireOnRelease() {
    WeaponController* gun = Gun();
    if (!gun) return;
    switch (gun->currentShootStyle) {
        case ShootType::OneShot:
            OneShoot();
            break;
        case ShootType::Shotgun:
            ShotgunShoot();
            break;
        case ShootType::Brust:
            BurstShoot();
            break;
        case ShootType::Automatic:
            // The automatic stream ends, whether or not it fired.
            EventManager::MachineGunShootStop.Raise();
            break;
    }
}

void StopActionCombat::OneShoot() {
    WeaponController* gun = Gun();
    if (!gun || !gun->CanShoot()) return;
    EventManager::OnShoot.Raise();
    gun->SpawnVFX();
    CastThrough(ScreenCenter());
}

void StopActionCombat::ShotgunShoot() {
    WeaponController* gun = Gun();
    if (!gun || !gun->CanShoot()) return;
    // One cartridge and one muzzle flash for the whole blast.
    EventManager::OnShoot.Raise();
    gun->SpawnVFX();
    const vec2 centre = ScreenCenter();
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    for (int i = 0; i < kShotgunPellets; ++i) {
        const float angle = Random::Range(0.f, 2.f * math::kPi);
        CastThrough(vec2(std::cos(angle) * kPelletSpread * width + centre.x,
                         std::sin(angle) * kPelletSpread * height + centre.y));
    }
}

void StopActionCombat::BurstShoot() {
    StartRoutine(BurstRoutine());
}

Routine StopActionCombat::BurstRoutine() {
    WeaponController* gun = Gun();
    if (!gun || !gun->CanShoot()) co_return;
    gun->SpawnVFX();
    // The burst checks the gun only before its first ray: all four rays are fired even when
    // the magazine runs dry in between.
    for (int i = 0; i < kBurstRays; ++i) {
        EventManager::OnShoot.Raise();
        CastThrough(ScreenCenter());
        co_await Wait(kBurstInterval);
    }
}

void StopActionCombat::AutomaticShoot() {
    WeaponController* gun = Gun();
    if (!gun || !gun->CanShoot()) return;
    if (Object* muzzle = gun->GunShootVFXPose()) muzzle->SetActive(true);
    EventManager::OnShoot.Raise();
    CastThrough(ScreenCenter());
    // The gun may be gone after the shot's listeners ran. A shot in the first frame it could
    // come keeps the cadence, so the stream fires as fast at any frame rate.
    if (WeaponController* still = Gun()) {
        const double now = Time::RealTime();
        const bool onCadence = now - nextFireTime < Time::UnscaledDeltaTime();
        nextFireTime = (onCadence ? nextFireTime : now) + still->fireCoolDown;
    }
}

void StopActionCombat::CastThrough(const vec2& screenPoint) {
    Camera* camera = Camera::Main();
    if (!camera) {
        Log::Warning("StopActionCombat: no main camera to shoot through");
        return;
    }
    PerformRaycast(camera->ScreenPointToRay(screenPoint));
}

void StopActionCombat::PerformRaycast(const Ray& ray) {
    OnPerformRaycast.Raise(ray);
    RaycastHit hit;
    // Projectile guns fire nothing when the ray meets nothing.
    if (!Physics::Raycast(ray, &hit)) return;
    WeaponController* gun = Gun();
    if (!gun) return;
    if (gun->weaponHaveProjectile) {
        Object* spawn = gun->WeaponBulletSpawnPoint.Get();
        if (!spawn) {
            Log::Warning("StopActionCombat: the gun has no projectile spawn point");
            return;
        }
        SpawnMovingObject(spawn->transform().Position(), ray.direction);
        return;
    }
    HandleRaycastHit(hit);
}

void StopActionCombat::SpawnMovingObject(const vec3& position, const vec3& direction) {
    WeaponController* gun = Gun();
    World* world = GetWorld();
    if (!gun || !world || !gun->WeaponProjectileObject) return;
    // The colour gun's paint balls fly unrotated.
    const quat rotation = gun->currentWeapon == WeaponType::ColorGun
                              ? quat(1, 0, 0, 0)
                              : math::LookRotation(direction);
    Object* projectile = world->Instantiate(*gun->WeaponProjectileObject.Get(), position, rotation);
    if (!projectile) return;
    // The projectile bleeds like the ray: it gets the shooter's decal and first two splashes.
    if (Bullet* bullet = projectile->GetComponent<Bullet>()) {
        bullet->bloodAttachTemplate = bloodAttachTemplate;
        if (bullet->bloodFX.size() < 2) bullet->bloodFX.resize(2);
        for (size_t i = 0; i < 2 && i < bloodFX.size(); ++i) bullet->bloodFX[i] = bloodFX[i];
    }
    if (Rigidbody* body = projectile->GetComponent<Rigidbody>())
        body->SetVelocity(direction * gun->bulletSpeed);
}

void StopActionCombat::HandleRaycastHit(const RaycastHit& hit) {
    Object* target = hit.object();
    if (!target) return;
    // Each test is independent of the others, in this order.
    if (EnemyHitPoint* point = target->GetComponent<EnemyHitPoint>()) {
        StartRoutine(InstantiateBloodEffect(hit));
        WeaponController* gun = Gun();
        if (gun)
            point->Hit(static_cast<float>(gun->damageBody), static_cast<float>(gun->damageHead));
    }
    if (ShootableObject* prop = target->GetComponent<ShootableObject>()) prop->Shoot();
    if (BossHitPoint* point = target->GetComponent<BossHitPoint>()) {
        StartRoutine(InstantiateBloodEffect(hit));
        if (WeaponController* gun = Gun())
            point->Hit(static_cast<float>(gun->damageBody), static_cast<float>(gun->damageHead));
    }
    // A molotov shot in the air bursts where it is.
    if (Explosive* bottle = target->GetComponent<Explosive>()) bottle->Explode();
    if (Barrel* barrel = target->GetComponentInParent<Barrel>()) barrel->Explosive();
    static const int wall = Layers::NameToLayer("Wall");
    if (wall >= 0 && target->Layer() == wall) {
        WeaponController* gun = Gun();
        if (gun && gun->bulletImpactTemplate && GetWorld())
            GetWorld()->Instantiate(*gun->bulletImpactTemplate.Get(), hit.point,
                                    math::LookRotation(hit.normal));
    }
}

Routine StopActionCombat::InstantiateBloodEffect(RaycastHit hit) {
    co_await Wait(kBloodDelay);
    SpawnBlood(GetWorld(), hit, bloodFX, bloodAttachTemplate, &effectIdx, &bloodDirection);
}

void StopActionCombat::SpawnBlood(World* world, const RaycastHit& hit,
                                  const std::vector<TemplateRef>& splashes,
                                  const TemplateRef& decalTemplate, int* effectIdx,
                                  vec3* bloodDirection) {
    if (!world) return;
    const float yaw = std::atan2(hit.normal.x, hit.normal.z) * math::kRad2Deg + 180.f + 90.f;
    // The splashes are used in turn.
    if (*effectIdx >= static_cast<int>(splashes.size()) || *effectIdx < 0) *effectIdx = 0;
    if (!splashes.empty()) {
        if (const TemplateAsset* splash = splashes[static_cast<size_t>(*effectIdx)].Get())
            world->Instantiate(*splash, hit.point, math::AngleAxis(yaw, math::kUp));
        *effectIdx += 1;
    }
    // The decal sticks to the body part nearest to the hit, so it moves with it.
    Object* target = hit.object();
    if (!target) return;
    Object* part = GetNearestObject(target->transform().Root()->GetObject(), hit.point);
    if (!part || !decalTemplate) return;
    *bloodDirection = hit.normal;
    // Looking along the normal with the normal as up, then a quarter turn about its own x
    // axis: the decal's up ends along the normal, lying flat on the surface.
    quat rotation =
        math::LookRotation(hit.normal, hit.normal) * math::AngleAxis(90.f, math::kRight);
    Object* decal = world->Instantiate(*decalTemplate.Get(), hit.point, rotation);
    if (!decal) return;
    decal->transform().SetParent(&part->transform(), true);
    Destroy(decal, kBloodDecalLife);
}

Object* StopActionCombat::GetNearestObject(Object* root, const vec3& point) {
    if (!root) return nullptr;
    Object* nearest = nullptr;
    float best = kNearestPartRange;
    // Depth first, parents before children, in sibling order.
    std::vector<Transform*> stack{&root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        const float d = glm::distance(t->Position(), point);
        if (d < best) {
            best = d;
            nearest = t->GetObject();
        }
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return nearest;
}
