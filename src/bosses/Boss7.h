#pragma once
// The seventh boss: a slow, heavy walker that plods between random cover points and fires a
// hard shot from each.
#include <vector>

#include "bosses/BossBehaviour.h"
#include "platform/audio/AudioSource.h"

class Boss7 : public BossBehaviour {
public:
    float fireCooldown = 2.f;
    platform::Ref<platform::Object> currentCoverPoint;
    std::vector<platform::Ref<platform::AudioSource>> walkSound;

    void Awake() override;
    void StartFight() override;
    // Animation event of the shot: 35 health.
    void Attack();
    // Animation event of the walk: footstep i.
    void WalkSound(int i);

    static constexpr float kWalkSpeed = 2.f;
    static constexpr int kShotDamage = 35;

private:
    platform::Routine CoverRoutine();
};
