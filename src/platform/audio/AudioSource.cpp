/*
 * Forwards playback requests to the world's AudioSystem and keeps just a handle to the main clip
 * and a pause flag. Starting a sound needs an active, enabled component; stopping and pausing do
 * not. Enabling and disabling go through the same Play and Stop that scene operations call.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

RAILSHOT_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Field("output", &AudioSource::output);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    t.Field("minDistance", &AudioSource::minDistance);
    t.Field("maxDistance", &AudioSource::maxDistance);
    t.Op("Play", &AudioSource::Play);
    t.Op("Stop", &AudioSource::Stop);
    t.Op("Pause", &AudioSource::Pause);
    t.Op("UnPause", &AudioSource::UnPause);
    // Scene data's "PlayOneShot" takes a clip name, unlike the C++ method so named.
    t.Op("PlayOneShot", &AudioSource::PlayOneShotNamed);
}

namespace {
bool CanPlay(const AudioSource* s) {
    if (s->IsActiveAndEnabled()) return true;
    Log::Warning("AudioSource on '" + s->GetObject()->Path() +
                 "': cannot play while disabled or inactive");
    return false;
}
}  // namespace

void AudioSource::Play() {
    if (!CanPlay(this)) return;
    AudioSystem* sys = GetWorld()->GetSystem<AudioSystem>();
    // Ends the main clip by its handle, so one-shots already started are not stopped here.
    sys->Stop(main_);
    // Reset before the clip check: with no clip set, IsPlaying() then returns false.
    main_ = 0;
    paused_ = false;
    if (clip) main_ = sys->Start(this, clip, 1.f, false);
}

void AudioSource::Stop() {
    main_ = 0;
    paused_ = false;
    // The system may be absent; the local state is reset either way.
    if (AudioSystem* sys = GetWorld()->FindSystem<AudioSystem>()) sys->StopAllOf(this);
}

void AudioSource::Pause() {
    paused_ = true;
    if (AudioSystem* sys = GetWorld()->FindSystem<AudioSystem>()) sys->SetPausedAllOf(this, true);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (AudioSystem* sys = GetWorld()->FindSystem<AudioSystem>()) sys->SetPausedAllOf(this, false);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay(this)) return;
    // The returned handle is dropped, so one-shots can be reached later just through the AllOf
    // calls.
    GetWorld()->GetSystem<AudioSystem>()->Start(this, oneShot, volumeScale, true);
}

void AudioSource::PlayOneShotNamed(const std::string& clipName) {
    std::string error;
    AudioClipRef c = AudioClip::Load(clipName, &error);
    if (!c) {
        Log::Warning("AudioSource on '" + GetObject()->Path() + "': " + error);
        return;
    }
    PlayOneShot(c, 1.f);
}

bool AudioSource::IsPlaying() const {
    if (paused_ || main_ == 0) return false;
    const AudioSystem* sys = GetWorld()->FindSystem<AudioSystem>();
    // main_ is not cleared when a clip ends by itself, so a nonzero handle alone proves nothing.
    return sys && sys->IsActive(main_);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace platform
