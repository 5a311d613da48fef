/*
 * Writes this model's spawn points to the shared weapon controller when it is enabled, replacing
 * those of the model enabled before; without a controller nothing is handed over.
 */
#include "weapons/Gun.h"

#include "platform/scene/Registry.h"
#include "weapons/WeaponController.h"

RAILSHOT_COMPONENT(Gun) {
    t.Field("bulletSpawnPose", &Gun::bulletSpawnPose);
    t.Field("vfxPos", &Gun::vfxPos);
    t.Field("animator", &Gun::animator);
}

void Gun::OnEnable() {
    if (WeaponController* c = WeaponController::instance.Get()) {
        c->WeaponBulletSpawnPoint = bulletSpawnPose;
        c->WeaponVFXSpawnPoint = vfxPos;
    }
}
