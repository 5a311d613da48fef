#pragma once
// The HUD's reach into the character's health pool (PlayerHealth): the health number and the
// low-health refill. The health pool is being built on another branch; until it is in the
// tree the HUD goes through this one table, which tests fill in and which reads as "no health
// pool" while empty. When it lands, both entries become direct calls on the PlayerHealth of
// the given object, and this file goes.
#include "platform/scene/Object.h"

struct HudPlayer {
    // PlayerHealth.playerHealth of the health pool on `owner`; false when it has none.
    bool (*health)(platform::Object* owner, int* health) = nullptr;
    // PlayerHealth.Regenerate() on `owner`'s health pool, then playerHealth += add.
    void (*regenerate)(platform::Object* owner, int add) = nullptr;

    static inline constinit HudPlayer* current = nullptr;

    static bool Health(platform::Object* owner, int* health) {
        return owner && current && current->health && current->health(owner, health);
    }
    static void Regenerate(platform::Object* owner, int add) {
        if (owner && current && current->regenerate) current->regenerate(owner, add);
    }
};
