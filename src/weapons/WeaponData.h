#pragma once
// The weapon catalog: one Weapon record per gun, each with its upgrade levels. What the
// player owns, each gun's upgrade level and the selected gun live in the preferences:
//   "SelectedWeapon"            WeaponType value of the selected gun (default defaultWeapon)
//   "IsBought" + <Type name>    1 when owned ("IsBoughtAK47")
//   <Type name> + "UpgradeLevel" current level, 0-based ("RevolverUpgradeLevel")
#include <memory>
#include <string>
#include <vector>

#include "core/WeaponType.h"
#include "platform/scene/Event.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Record.h"
#include "platform/scene/Saturating.h"
#include "weapons/ShootType.h"

// One upgrade level of a gun.
struct WeaponInfo {
    int cost = 0;          // diamonds to reach this level from the one below
    int bulletCount = 10;  // magazine size
    int damageBody = 30;   // body damage per hit

    static void Reflect(platform::RecordBuilder<WeaponInfo>& r);
};

struct Weapon {
    std::string name;
    bool isFree = false;
    bool isWeaponHaveProjectile = false;
    WeaponType weapon = WeaponType::Revolver;
    ShootType weaponShootStyle = ShootType::OneShot;
    platform::TemplateRef bulletImpactTemplate;
    platform::TemplateRef bulletObject;
    platform::TemplateRef muzzleObject;
    std::string shootSfx;
    float bulletSpeed = 20.f;
    float reloadTime = 1.f;
    float fireCoolDown = 0.3f;
    float cameraShakePower = 0.5f;
    std::vector<WeaponInfo> _weaponInfos;

    // A free gun is stored as owned the first time anybody asks.
    bool IsBoughtWeapon() const;
    void SetIsBoughtWeapon(bool bought) const;
    // The stored level, kept inside the gun's levels.
    int UpgradeLevel() const;
    // Stores min(value, top level).
    void SetUpgradeLevel(int value) const;
    int LevelCount() const { return static_cast<int>(_weaponInfos.size()); }
    const WeaponInfo& CurrentInfo() const;
    int BulletCount() const { return CurrentInfo().bulletCount; }
    int DamageBody() const { return CurrentInfo().damageBody; }
    int DamageHead() const { return platform::SaturatingAdd(DamageBody(), 25); }
    // The next level's record; the current one at the top level.
    const WeaponInfo& NextWeaponInfo() const;
    bool IsMaxLevel() const { return LevelCount() == UpgradeLevel() + 1; }
    std::string TypeName() const { return WeaponTypeName(weapon); }

    static void Reflect(platform::RecordBuilder<Weapon>& r);
};

class WeaponData {
public:
    int defaultWeapon = 0;
    std::vector<Weapon> weapons;  // indexed by WeaponType value

    // The selection changed (the in-level WeaponManager listens).
    mutable platform::Notification<const Weapon*> OnSelectWeapon;
    // The gun shop upgraded a gun.
    mutable platform::Notification<const Weapon*> OnUpdateWeapon;

    // The stored selection; one outside the catalog (damaged preferences) reads as the default
    // gun, which is stored.
    int SelectedWeapon() const;
    void SetSelectedWeapon(int type) const;
    const Weapon& GetSelectedWeapon() const;
    // weapons[type], the last gun past the end (the first below 0).
    const Weapon& GetWeapon(int type) const;
    const Weapon& GetWeapon(WeaponType type) const { return GetWeapon(static_cast<int>(type)); }
    void SetGun(int type) const;
    void BuyWeapon(int type) const;

    // The shared catalog asset "WeaponData". A missing or broken asset is logged and gives
    // a one-gun catalog, so play goes on.
    static std::shared_ptr<const WeaponData> Load();
    // Problems of authored data the loader cannot see: guns out of order, guns without
    // levels, a default gun outside the list. Empty when fine.
    std::vector<std::string> Validate() const;

    static void Reflect(platform::RecordBuilder<WeaponData>& r);

    static constexpr const char* kSelectedWeaponKey = "SelectedWeapon";
};
