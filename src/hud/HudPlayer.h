#pragma once
// The HUD's reach into the character: the cover and reload locks of the player's controller
// and the health pool. The player's controller (PlayerController) and health pool
// (PlayerHealth) are being built on another branch; until they are in the tree the HUD goes
// through this one table, which tests fill in and which reads as "no cover, nothing locked,
// no health pool" while empty. When they land, each entry becomes a direct read of
// PlayerController::instance or of the PlayerHealth on the given object, and this file goes.
#include "platform/scene/Object.h"

struct HudPlayer {
    bool (*canCover)() = nullptr;    // PlayerController.canCover
    bool (*lockCover)() = nullptr;   // PlayerController.lockCover
    bool (*lockReload)() = nullptr;  // PlayerController.lockReload
    // PlayerHealth.playerHealth of the health pool on `owner`; false when it has none.
    bool (*health)(platform::Object* owner, int* health) = nullptr;
    // PlayerHealth.Regenerate() on `owner`'s health pool, then playerHealth += add.
    void (*regenerate)(platform::Object* owner, int add) = nullptr;

    static inline constinit HudPlayer* current = nullptr;

    static bool CanCover() { return current && current->canCover && current->canCover(); }
    static bool LockCover() { return current && current->lockCover && current->lockCover(); }
    static bool LockReload() { return current && current->lockReload && current->lockReload(); }
    static bool Health(platform::Object* owner, int* health) {
        return owner && current && current->health && current->health(owner, health);
    }
    static void Regenerate(platform::Object* owner, int add) {
        if (owner && current && current->regenerate) current->regenerate(owner, add);
    }
};
