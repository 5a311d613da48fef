/*
 * Supplies the table that HudPlayer's static calls use while `current` is null, working on the
 * PlayerHealth found through the owner.
 */
#include "hud/HudPlayer.h"

#include "player/PlayerHealth.h"

HudPlayer* HudPlayer::Real() {
    static HudPlayer real{[](platform::Object* owner, int* health) {
                              auto* pool = owner->GetComponentInChildren<PlayerHealth>(true);
                              // On false, *health keeps the value the caller gave it.
                              if (!pool) return false;
                              *health = pool->playerHealth;
                              return true;
                          },
                          [](platform::Object* owner, int add) {
                              auto* pool = owner->GetComponentInChildren<PlayerHealth>(true);
                              if (!pool) return;
                              // `add` goes on top of the health that Regenerate leaves.
                              pool->Regenerate();
                              pool->playerHealth += add;
                          }};
    return &real;
}
