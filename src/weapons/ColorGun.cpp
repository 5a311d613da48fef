/*
 * Keeps the paint row in step with the shots through one counter. num is both the number of
 * colours used and the index of the next one to hide; a shot hides that entry and moves on, a
 * reload starts again from 0. ColorBullet reads num through the shared instance to choose its
 * material.
 */
#include "weapons/ColorGun.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "weapons/WeaponController.h"

using namespace platform;

RAILSHOT_COMPONENT(ColorGun) {
    t.Field("colors", &ColorGun::colors);
    t.Field("num", &ColorGun::num);
    t.Op("DeleteColors", &ColorGun::DeleteColors);
    t.Op("Reload", &ColorGun::Reload);
}

void ColorGun::Awake() {
    instance = this;
}

void ColorGun::OnEnable() {
    EventManager::OnShoot.Subscribe(this, &ColorGun::DeleteColors);
    EventManager::OnReload.Subscribe(this, &ColorGun::Reload);
}

void ColorGun::OnDisable() {
    EventManager::OnShoot.Unsubscribe(this, &ColorGun::DeleteColors);
    EventManager::OnReload.Unsubscribe(this, &ColorGun::Reload);
}

void ColorGun::DeleteColors() {
    WeaponController* gun = WeaponController::instance.Get();
    if (!gun || gun->currentWeapon != WeaponType::ColorGun) return;
    // A shot past the last colour hides nothing and counts nothing.
    if (num < 0 || num >= static_cast<int>(colors.size())) return;
    // An unset entry still counts, so num stays in step with the shots.
    if (Object* c = colors[static_cast<size_t>(num)].Get()) c->SetActive(false);
    num += 1;
}

void ColorGun::Reload() {
    // There is no check of the current weapon here, so any OnReload refills the row.
    num = 0;
    for (const auto& c : colors)
        if (Object* o = c.Get()) o->SetActive(true);
}
