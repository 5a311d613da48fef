#pragma once
// On a gun model: the sounds its animation events play by slot.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GunSounds : public platform::Component {
public:
    std::vector<platform::Ref<platform::AudioSource>> Sounds;

    // Plays Sounds[i]; a slot out of range or without a source logs a warning.
    void PlaySound(int i);
    // Called by the death animation's event; it has nothing to do.
    void DeathEvent() {}
};
