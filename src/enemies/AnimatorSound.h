#pragma once
// Sound slots for animation events: a footstep or a gunshot at the right frame of a clip.
// The slot number is the index in `audioSources`.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AnimatorSound : public platform::Component {
public:
    std::vector<platform::Ref<platform::AudioSource>> audioSources;

    // Plays slot i. A slot that is not there (or whose source is gone) is skipped.
    void SoundPlay(int i);
    // Deactivates the object of slot i's source (a looping sound ends with it).
    void CloseSound(int i);

private:
    platform::AudioSource* Slot(int i) const;
};
