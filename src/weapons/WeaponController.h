#pragma once
// The current gun's state on the character: its firing values, the magazine, the fire
// cool-down and the reload, and the switch between the gun and the dynamite in hand.
#include <memory>
#include <string>

#include "core/WeaponType.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Time.h"
#include "weapons/ShootType.h"
#include "weapons/WeaponData.h"

class WeaponController : public platform::Component {
public:
    static inline platform::Ref<WeaponController> instance;

    WeaponType currentWeapon = WeaponType::Revolver;
    ShootType currentShootStyle = ShootType::OneShot;
    platform::Ref<platform::Object> WeaponBulletSpawnPoint;
    platform::Ref<platform::Object> WeaponVFXSpawnPoint;
    platform::TemplateRef WeaponProjectileObject;
    platform::TemplateRef WeaponShootVFX;
    platform::TemplateRef bulletImpactTemplate;
    bool weaponHaveProjectile = false;
    int bulletCount = 0;
    int damageBody = 0;
    int damageHead = 0;
    float reloadTime = 1.f;
    float fireCoolDown = 0.3f;
    float cameraShakePower = 0.f;
    float bulletSpeed = 20.f;
    std::string shootSound;
    // The clip of `shootSound`, found when the gun is set (so the first shot does not wait
    // for it). Automatic guns play it once for every round from the character's own audio
    // source; other guns spawn `shootSFX`, which plays it.
    platform::AudioClipRef shootClip;
    bool sniperOpen = false;
    platform::Ref<platform::Object> dynamiteText;  // the HUD's dynamite counter (a text label)
    int currentBullet = 0;
    bool isDynamiteUsed = false;
    bool isDynamiteUsing = false;
    int DynamiteCount = 1;  // one stick at the start of every level
    std::shared_ptr<const WeaponData> weaponData;
    platform::TemplateRef shootSFX;
    platform::TemplateRef shootVFX;
    bool isReloading = false;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetWeapon(const Weapon* weapon);
    void SetSniper();
    int GetCurrentBullet() const { return currentBullet; }
    // No reload runs and the fire cool-down is over.
    bool CanShoot() const { return CanShootAt(platform::Time::GameTime()); }
    // The same at a moment of game time (a player who knows when the gun comes up again).
    bool CanShootAt(double gameTime) const;
    // Game time from which the cool-down of the last shot lets the next one go.
    double ReadyAt() const { return readyAt_; }
    void Shoot();
    void ControlBullet();
    void Reload();
    void ChangeBullet(int n);
    void SpawnVFX();
    platform::Object* GunShootVFXPose() const { return WeaponVFXSpawnPoint.Get(); }
    void UsingDynamiteSkill();
    void DynamiteClose();
    // "<sticks>/0" on the dynamite label.
    void DynamiteText();
    std::string DynamiteLabel() const;

private:
    void StartCoolDown();
    platform::Routine ReloadRoutine();
    static constexpr double kTimeEpsilon = 1e-6;  // as the routines' waits compare
    double readyAt_ = -1e9;
    bool subscribed_ = false;
};
