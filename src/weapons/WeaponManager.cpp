#include "weapons/WeaponManager.h"

#include "core/EventManager.h"
#include "outfits/OutfitManager.h"
#include "platform/scene/Registry.h"
#include "weapons/WeaponController.h"

using namespace platform;

RAILSHOT_COMPONENT(WeaponManager) {
    t.Field("weaponList", &WeaponManager::weaponList);
    t.Field("dynamiteObject", &WeaponManager::dynamiteObject);
    t.Field("sniper", &WeaponManager::sniper);
    t.Op("CloseCurentGun", &WeaponManager::CloseCurentGun);
    t.Op("OpenSniper", &WeaponManager::OpenSniper);
}

void WeaponManager::Awake() {
    instance = this;
    weaponData = WeaponData::Load();
    // Selections made anywhere (shops, trial guns) swap the model from the level's creation on.
    weaponData->OnSelectWeapon.Subscribe(this, &WeaponManager::SelectGun);
    subscribed_ = true;
}

void WeaponManager::Start() {
    StartGun();
}

void WeaponManager::OnDisable() {
    if (subscribed_) weaponData->OnSelectWeapon.Unsubscribe(this, &WeaponManager::SelectGun);
    subscribed_ = false;
}

void WeaponManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

Object* WeaponManager::CurrentGunObject() const {
    auto i = static_cast<size_t>(currentWeapon);
    return i < weaponList.size() ? weaponList[i].Get() : nullptr;
}

void WeaponManager::ShowModel(WeaponType type) {
    if (Object* current = CurrentGunObject()) current->SetActive(false);
    currentWeapon = type;
    if (Object* next = CurrentGunObject()) next->SetActive(true);
}

void WeaponManager::StartGun() {
    for (auto& model : weaponList)
        if (Object* o = model.Get()) o->SetActive(false);
    ShowModel(weaponData->GetSelectedWeapon().weapon);
    // The level's gun shop re-selects the stored gun at its start, which loads the gun's
    // values; a level without a shop loads them here, so the magazine is never empty.
    WeaponController* c = WeaponController::instance.Get();
    if (c && c->bulletCount == 0) weaponData->SetGun(weaponData->SelectedWeapon());
    // The hands and the health of the worn outfit, for the gun in hand.
    if (OutfitManager* outfits = OutfitManager::instance.Get()) outfits->StartOutfit();
}

void WeaponManager::SelectGun(const Weapon* weapon) {
    if (!weapon) return;
    ShowModel(weapon->weapon);
    if (WeaponController* c = WeaponController::instance.Get()) c->SetWeapon(weapon);
    // Every selection puts the outfit on again: the hands may differ with this gun, and the
    // health goes back to the outfit's.
    if (OutfitManager* outfits = OutfitManager::instance.Get()) outfits->StartOutfit();
}

void WeaponManager::CloseCurentGun() {
    EventManager::AimClose.Raise();
    if (Object* current = CurrentGunObject()) current->SetActive(false);
}

void WeaponManager::OpenSniper() {
    sniperOpen = true;
    if (Object* current = CurrentGunObject()) current->SetActive(false);
    if (Object* s = sniper.Get()) s->SetActive(true);
    if (WeaponController* c = WeaponController::instance.Get()) c->SetSniper();
    EventManager::OnSniperOpen.Raise();
}

void WeaponManager::ShowDynamite(bool inHand) {
    if (Object* current = CurrentGunObject()) current->SetActive(!inHand);
    if (Object* d = dynamiteObject.Get()) d->SetActive(inHand);
}
