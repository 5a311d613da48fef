/*
 * Turns a hit on a prop into its scene actions, and offers one such action that swaps the prop for
 * a short-lived sound. Both methods share removed_, which makes the removal final for later hits.
 */
#include "enemies/ShootableObject.h"

#include "platform/scene/Registry.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"

using namespace platform;

RAILSHOT_COMPONENT(ShootableObject) {
    t.Field("shootEvent", &ShootableObject::shootEvent);
    t.Field("spawnSound", &ShootableObject::spawnSound);
    t.Op("Shoot", &ShootableObject::Shoot);
    t.Op("SpawnSound", &ShootableObject::SpawnSound);
}

void ShootableObject::Shoot() {
    if (removed_) return;
    shootEvent.Invoke();
}

void ShootableObject::SpawnSound() {
    if (removed_) return;
    // Set even when spawnSound is empty: the prop is destroyed either way, and a second call must
    // not create a second sound.
    removed_ = true;
    if (const TemplateAsset* t = spawnSound.Get()) {
        // Not a child of the prop: the sound outlives it.
        if (Object* sound = GetWorld()->Instantiate(*t, transform().Position(), quat(1, 0, 0, 0)))
            Destroy(sound, kSoundLifetime);
    }
    Destroy(GetObject());
}
