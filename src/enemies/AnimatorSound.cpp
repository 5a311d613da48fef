/*
 * Starts a slot's audio source or switches off the object that carries it; both operations go
 * through one bounds-checked lookup, so a bad number costs a log line and nothing else.
 */
#include "enemies/AnimatorSound.h"

#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(AnimatorSound) {
    t.Field("audioSources", &AnimatorSound::audioSources);
    t.Op("SoundPlay", &AnimatorSound::SoundPlay);
    t.Op("CloseSound", &AnimatorSound::CloseSound);
}

AudioSource* AnimatorSound::Slot(int i) const {
    if (i < 0 || i >= static_cast<int>(audioSources.size())) {
        Log::Warning("AnimatorSound of '" + GetObject()->Path() + "' has no sound slot " +
                     std::to_string(i));
        return nullptr;
    }
    // Null when the source is gone; that case gets no warning.
    return audioSources[static_cast<size_t>(i)].Get();
}

void AnimatorSound::SoundPlay(int i) {
    if (AudioSource* s = Slot(i)) s->Play();
}

void AnimatorSound::CloseSound(int i) {
    if (AudioSource* s = Slot(i)) s->GetObject()->SetActive(false);
}
