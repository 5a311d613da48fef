/*
 * Joins the constant gun catalog to the player's stored choices: ownership, upgrade level and
 * selection are read from PrefsStore on each call and not cached here. Magazine and damage lookups
 * go through UpgradeLevel to one level record, while a selection goes through SetGun, which stores
 * it and then notifies listeners such as WeaponManager. Lookups clamp a bad index and fall back to
 * static defaults for an empty list, and the checks at the end report the authoring mistakes this
 * would hide.
 */
#include "weapons/WeaponData.h"

#include <algorithm>

#include "platform/scene/Registry.h"
#include "platform/storage/DataAssets.h"
#include "platform/storage/Prefs.h"

using platform::PrefsStore;

RAILSHOT_ENUM(ShootType, {{"OneShot", 0}, {"Shotgun", 1}, {"Brust", 2}, {"Automatic", 3}});

void WeaponInfo::Reflect(platform::RecordBuilder<WeaponInfo>& r) {
    r.Field("cost", &WeaponInfo::cost)
        .Field("bulletCount", &WeaponInfo::bulletCount)
        .Field("damageBody", &WeaponInfo::damageBody);
}

void Weapon::Reflect(platform::RecordBuilder<Weapon>& r) {
    r.Field("name", &Weapon::name)
        .Field("isFree", &Weapon::isFree)
        .Field("isWeaponHaveProjectile", &Weapon::isWeaponHaveProjectile)
        .Field("weapon", &Weapon::weapon)
        .Field("weaponShootStyle", &Weapon::weaponShootStyle)
        .Field("bulletImpactTemplate", &Weapon::bulletImpactTemplate)
        .Field("bulletObject", &Weapon::bulletObject)
        .Field("muzzleObject", &Weapon::muzzleObject)
        .Field("shootSfx", &Weapon::shootSfx)
        .Field("bulletSpeed", &Weapon::bulletSpeed)
        .Field("reloadTime", &Weapon::reloadTime)
        .Field("fireCoolDown", &Weapon::fireCoolDown)
        .Field("cameraShakePower", &Weapon::cameraShakePower)
        .Field("_weaponInfos", &Weapon::_weaponInfos);
}

void WeaponData::Reflect(platform::RecordBuilder<WeaponData>& r) {
    r.Field("defaultWeapon", &WeaponData::defaultWeapon).Field("weapons", &WeaponData::weapons);
}

namespace {
// Static because callers keep a reference; its defaults give a gun without levels 10 rounds and 30
// body damage.
const WeaponInfo& FallbackInfo() {
    static const WeaponInfo info;
    return info;
}
}  // namespace

// Asking writes: a free gun is stored as owned again on each call, so SetIsBoughtWeapon(false)
// does not last for it.
bool Weapon::IsBoughtWeapon() const {
    const std::string key = "IsBought" + TypeName();
    if (isFree) PrefsStore::SetInt(key, 1);
    return PrefsStore::GetInt(key, 0) == 1;
}

void Weapon::SetIsBoughtWeapon(bool bought) const {
    PrefsStore::SetInt("IsBought" + TypeName(), bought ? 1 : 0);
}

int Weapon::UpgradeLevel() const {
    // A stored level outside the gun's levels (damaged preferences) reads as the nearest one,
    // so the magazine and damage lookups always find a record.
    int level = PrefsStore::GetInt(TypeName() + "UpgradeLevel", 0);
    // With 3 levels a stored 7 reads as 2 and -4 as 0. The inner max keeps the upper bound at 0
    // for a gun without levels, as clamp needs bounds in order.
    return std::clamp(level, 0, std::max(0, LevelCount() - 1));
}

void Weapon::SetUpgradeLevel(int value) const {
    PrefsStore::SetInt(TypeName() + "UpgradeLevel", std::min(value, LevelCount() - 1));
}

const WeaponInfo& Weapon::CurrentInfo() const {
    // UpgradeLevel gives 0 for an empty list too, so this test has to come before the indexing.
    if (_weaponInfos.empty()) return FallbackInfo();
    return _weaponInfos[static_cast<size_t>(UpgradeLevel())];
}

const WeaponInfo& Weapon::NextWeaponInfo() const {
    if (_weaponInfos.empty()) return FallbackInfo();
    // With 3 levels, level 0 gives record 1, and level 2 gives min(2, 3) = 2, itself.
    int next = std::min(LevelCount() - 1, UpgradeLevel() + 1);
    return _weaponInfos[static_cast<size_t>(next)];
}

int WeaponData::SelectedWeapon() const {
    return PrefsStore::GetInt(kSelectedWeaponKey, defaultWeapon);
}

void WeaponData::SetSelectedWeapon(int type) const {
    PrefsStore::SetInt(kSelectedWeaponKey, type);
}

const Weapon& WeaponData::GetSelectedWeapon() const {
    // Goes through GetWeapon's bounds: a stored selection outside the catalog (damaged
    // preferences) must not index past the list.
    return GetWeapon(SelectedWeapon());
}

const Weapon& WeaponData::GetWeapon(int type) const {
    static const Weapon none;
    if (weapons.empty()) return none;
    // With 6 guns, 9 becomes 5 and -1 becomes 0. The empty list has returned already, since its
    // upper bound would be -1.
    type = std::clamp(type, 0, static_cast<int>(weapons.size()) - 1);
    return weapons[static_cast<size_t>(type)];
}

// Stores first, because the gun passed to listeners is looked up from the stored selection.
// Choosing the same gun again still notifies, which WeaponManager::StartGun uses to fill the
// magazine.
void WeaponData::SetGun(int type) const {
    SetSelectedWeapon(type);
    OnSelectWeapon.Raise(&GetSelectedWeapon());
}

// Takes no payment and checks no price.
void WeaponData::BuyWeapon(int type) const {
    GetWeapon(type).SetIsBoughtWeapon(true);
    SetGun(type);
}

std::shared_ptr<const WeaponData> WeaponData::Load() {
    static std::shared_ptr<const WeaponData> fallback;
    if (auto data = platform::DataAssets::Load<WeaponData>("WeaponData")) return data;
    // Built once and shared, so that a subscriber and a later SetGun meet on the same
    // OnSelectWeapon.
    if (!fallback) {
        auto d = std::make_shared<WeaponData>();
        Weapon w;
        w.name = "Revolver";
        w.isFree = true;
        w._weaponInfos.push_back({});
        d->weapons.push_back(w);
        fallback = d;
    }
    return fallback;
}

std::vector<std::string> WeaponData::Validate() const {
    std::vector<std::string> problems;
    for (size_t i = 0; i < weapons.size(); ++i) {
        const Weapon& w = weapons[i];
        // GetWeapon uses the type as the index, so a gun out of place would be handed out for
        // another type.
        if (static_cast<size_t>(w.weapon) != i)
            problems.push_back("weapons/" + std::to_string(i) + " is " + w.TypeName() +
                               ", but the list is indexed by WeaponType");
        if (w._weaponInfos.empty())
            problems.push_back("weapons/" + std::to_string(i) + " (" + w.TypeName() +
                               ") has no upgrade levels");
    }
    if (defaultWeapon < 0 || defaultWeapon >= static_cast<int>(weapons.size()))
        problems.push_back("defaultWeapon " + std::to_string(defaultWeapon) +
                           " is not in the list");
    return problems;
}

#include "platform/audio/AudioClip.h"
#include "platform/scene/ContentCheck.h"

RAILSHOT_PROJECT_CHECK(WeaponCatalog, buildList, report) {
    std::string err;
    // Read, not Load, whose one-gun fallback would hide a broken asset from the report.
    auto data = platform::DataAssets::Read<WeaponData>("WeaponData", &err);
    const std::string file = platform::DataAssets::Path("WeaponData");
    if (!data) {
        report.ProblemIn(file, err);
        return;
    }
    for (auto& p : data->Validate()) report.ProblemIn(file, p);
    // A misspelt shot sound would only be noticed at the first shot.
    for (const Weapon& w : data->weapons) {
        if (!w.shootSfx.empty() && !platform::AudioClip::Load(w.shootSfx, nullptr))
            report.ProblemIn(file, w.TypeName() + ": no sound named '" + w.shootSfx + "'");
    }
}
