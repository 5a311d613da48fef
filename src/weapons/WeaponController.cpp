#include "weapons/WeaponController.h"

#include "core/EventManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "player/CameraManager.h"
#include "player/PlayerController.h"
#include "player/SniperCombat.h"
#include "player/StopActionCombat.h"
#include "weapons/WeaponManager.h"

using namespace platform;

RAILSHOT_COMPONENT(WeaponController) {
    t.Field("WeaponBulletSpawnPoint", &WeaponController::WeaponBulletSpawnPoint);
    t.Field("WeaponVFXSpawnPoint", &WeaponController::WeaponVFXSpawnPoint);
    t.Field("dynamiteText", &WeaponController::dynamiteText);
    t.Field("shootSFX", &WeaponController::shootSFX);
    t.Field("DynamiteCount", &WeaponController::DynamiteCount);
    t.Op("Reload", &WeaponController::Reload);
    t.Op("ChangeBullet", &WeaponController::ChangeBullet);
    t.Op("UsingDynamiteSkill", &WeaponController::UsingDynamiteSkill);
    t.Op("DynamiteClose", &WeaponController::DynamiteClose);
    t.Op("SetSniper", &WeaponController::SetSniper);
}

void WeaponController::Awake() {
    instance = this;
    weaponData = WeaponData::Load();
    // The gun counts every shot from the level's creation on, enabled or not.
    EventManager::OnShoot.Subscribe(this, &WeaponController::Shoot);
    subscribed_ = true;
}

void WeaponController::OnDisable() {
    if (subscribed_) EventManager::OnShoot.Unsubscribe(this, &WeaponController::Shoot);
    subscribed_ = false;
}

void WeaponController::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void WeaponController::SetWeapon(const Weapon* weapon) {
    if (!weapon) return;
    currentWeapon = weapon->weapon;
    currentShootStyle = weapon->weaponShootStyle;
    WeaponProjectileObject = weapon->bulletObject;
    WeaponShootVFX = weapon->muzzleObject;
    weaponHaveProjectile = weapon->isWeaponHaveProjectile;
    bulletImpactTemplate = weapon->bulletImpactTemplate;
    reloadTime = weapon->reloadTime;
    fireCoolDown = weapon->fireCoolDown;
    cameraShakePower = weapon->cameraShakePower;
    shootSound = weapon->shootSfx;
    shootClip = nullptr;
    if (!shootSound.empty()) {
        std::string error;
        shootClip = AudioClip::Load(shootSound, &error);
        if (!shootClip) Log::Warning("WeaponController: " + weapon->TypeName() + ": " + error);
    }
    shootVFX = weapon->muzzleObject;
    bulletSpeed = weapon->bulletSpeed;
    // A fresh full magazine.
    bulletCount = weapon->BulletCount();
    currentBullet = bulletCount;
    // Pellets and burst rays each deal a third.
    if (currentShootStyle == ShootType::Shotgun || currentShootStyle == ShootType::Brust) {
        damageBody = weapon->DamageBody() / 3;
        damageHead = weapon->DamageHead() / 3;
    } else {
        damageBody = weapon->DamageBody();
        damageHead = weapon->DamageHead();
    }
    if (CameraManager* cam = CameraManager::instance.Get())
        cam->cameraImpulseValue = cameraShakePower;
    EventManager::OnWeaponSet.Raise();
}

void WeaponController::SetSniper() {
    currentShootStyle = ShootType::OneShot;
    weaponHaveProjectile = false;
    damageBody = damageHead = 1000;
    fireCoolDown = 2.f;
    cameraShakePower = 2.f;
    if (CameraManager* cam = CameraManager::instance.Get()) cam->cameraImpulseValue = 2.f;
    // The rifle shoots through its own scope: stop-action shooting goes quiet.
    if (PlayerController* pc = PlayerController::instance.Get()) {
        if (auto* stopAction = pc->GetComponent<StopActionCombat>()) stopAction->SetEnabled(false);
        if (auto* sniper = pc->GetComponent<SniperCombat>()) sniper->SetEnabled(true);
    }
    sniperOpen = true;
}

void WeaponController::Shoot() {
    // The sniper rifle counts its own shots.
    if (sniperOpen) return;
    if (currentShootStyle != ShootType::Automatic && shootSFX) {
        if (World* w = GetWorld())
            w->Instantiate(*shootSFX.Get(), transform().Position(), transform().Rotation());
    }
    // An automatic gun spawns no sound object: each round is played over the ones still
    // ringing, so the stream rattles at the gun's own rate.
    if (currentShootStyle == ShootType::Automatic && shootClip)
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(shootClip);
    ControlBullet();
    EventManager::AimAnimation.Raise();
}

void WeaponController::ControlBullet() {
    const int before = currentBullet;
    currentBullet -= 1;
    bool low = currentShootStyle == ShootType::Brust ? before >= bulletCount
                                                     : bulletCount * 0.3f > currentBullet;
    if (low) EventManager::BulletIsLow.Raise();
    if (currentBullet <= 0)
        Reload();
    else
        StartCoolDown();
    EventManager::OnBulletUpdate.Raise();
}

bool WeaponController::CanShootAt(double gameTime) const {
    return !isReloading && gameTime + kTimeEpsilon >= readyAt_;
}

void WeaponController::StartCoolDown() {
    const double now = Time::GameTime();
    // A burst's later rays come inside the cool-down of its first: it runs from that one.
    if (now + kTimeEpsilon < readyAt_) return;
    // The cool-down is a ready time, not a wait that ends with a frame, and a shot fired in
    // the first frame it could keeps to the gun's cadence: the part of a frame it came late
    // is not added to the next wait. So a gun fires as fast at 30 frames a second as at 120.
    const bool onCadence = now - readyAt_ < Time::DeltaTime();
    readyAt_ = (onCadence ? readyAt_ : now) + fireCoolDown;
}

void WeaponController::Reload() {
    if (isReloading) return;
    StartRoutine(ReloadRoutine());
}

Routine WeaponController::ReloadRoutine() {
    EventManager::OnReload.Raise();
    isReloading = true;
    co_await Wait(reloadTime);
    isReloading = false;
    currentBullet = bulletCount;
    EventManager::OnBulletUpdate.Raise();
}

void WeaponController::ChangeBullet(int n) {
    currentBullet = n;
    EventManager::OnBulletUpdate.Raise();
}

void WeaponController::SpawnVFX() {
    Object* muzzle = WeaponVFXSpawnPoint.Get();
    if (!shootVFX || !muzzle || !GetWorld()) return;
    GetWorld()->Instantiate(*shootVFX.Get(), muzzle->transform().Position(),
                            muzzle->transform().Rotation());
}

void WeaponController::UsingDynamiteSkill() {
    isDynamiteUsed = isDynamiteUsing = true;
    EventManager::OnUsingDynamite.Raise();
    if (WeaponManager* m = WeaponManager::instance.Get()) m->ShowDynamite(true);
}

void WeaponController::DynamiteClose() {
    isDynamiteUsing = false;
    EventManager::OnDynamiteThrowed.Raise();
    if (WeaponManager* m = WeaponManager::instance.Get()) m->ShowDynamite(false);
}

std::string WeaponController::DynamiteLabel() const {
    return std::to_string(DynamiteCount) + "/0";
}

void WeaponController::DynamiteText() {
    if (Text* label = dynamiteText.Get()) label->SetText(DynamiteLabel());
}
