#pragma once
// The HUD's reach into the character's health pool (PlayerHealth): the health number and the
// low-health refill. One small table, so tests can stand in for the pool; by default it reads
// and refills the real PlayerHealth on the given object.
#include "platform/scene/Object.h"

struct HudPlayer {
    // PlayerHealth.playerHealth of the health pool on `owner`; false when it has none.
    bool (*health)(platform::Object* owner, int* health) = nullptr;
    // PlayerHealth.Regenerate() on `owner`'s health pool, then playerHealth += add.
    void (*regenerate)(platform::Object* owner, int add) = nullptr;

    // The real health pool.
    static HudPlayer* Real();
    static inline HudPlayer* current = nullptr;  // null: the real one

    static bool Health(platform::Object* owner, int* health) {
        HudPlayer* p = current ? current : Real();
        return owner && p->health && p->health(owner, health);
    }
    static void Regenerate(platform::Object* owner, int add) {
        HudPlayer* p = current ? current : Real();
        if (owner && p->regenerate) p->regenerate(owner, add);
    }
};
