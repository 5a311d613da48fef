/*
 * Plays the audio source in a numbered slot, or logs a warning when that slot has none.
 */
#include "weapons/GunSounds.h"

#include <string>

#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(GunSounds) {
    t.Field("Sounds", &GunSounds::Sounds);
    t.Op("PlaySound", &GunSounds::PlaySound);
    t.Op("DeathEvent", &GunSounds::DeathEvent);
}

void GunSounds::PlaySound(int i) {
    // With 3 sounds, slots 0 to 2 are in range; -1, 3 and an unset slot all give null and end in
    // the same warning.
    AudioSource* source = i >= 0 && i < static_cast<int>(Sounds.size()) ? Sounds[i].Get() : nullptr;
    if (!source) {
        Log::Warning("GunSounds on '" + GetObject()->Path() + "': no sound in slot " +
                     std::to_string(i));
        return;
    }
    source->Play();
}
