#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"

namespace platform {

// Plays clips into a mixer group. Fields apply while the sound plays (a volume tween is
// heard at once). Disabling the source or deactivating its object stops everything it
// plays, one-shots included; with playOnAwake it starts again when enabled again.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.f;  // 0 to 1 (more amplifies)
    float pitch = 1.f;   // playback speed, 0 to 3
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    AudioGroup output = AudioGroup::SFX;  // "Music" or "SFX" in scene data
    // 0: heard the same everywhere. 1: fades with distance from the AudioListener
    // (full within minDistance, silent beyond maxDistance) and pans to its side.
    float spatialBlend = 0.f;
    float minDistance = 1.f;
    float maxDistance = 500.f;

    // Starts `clip` from its beginning (a clip already playing restarts).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever else plays, at volume × volumeScale; several may
    // overlap. Stop() ends them; they never loop.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.f);
    // Loads a clip by name and plays it once (for scene operations and animation events).
    void PlayOneShotNamed(const std::string& clipName);

    // The clip plays (not paused, not ended, not stopped); one-shots do not count.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t main_ = 0;
    bool paused_ = false;
};

}  // namespace platform
