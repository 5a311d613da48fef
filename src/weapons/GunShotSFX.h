#pragma once
// The sound object of one shot: at creation it plays the current gun's shot sound and removes
// itself 3 s later. When that sound cannot be found, its own source's clip plays instead.
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GunShotSFX : public platform::Component {
public:
    platform::Ref<platform::AudioSource> audioSource;  // the one on this object when not set

    void Awake() override;

    static constexpr float kLifetime = 3.f;
};
