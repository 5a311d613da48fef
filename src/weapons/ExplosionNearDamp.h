#pragma once
// Keeps a blast from filling the player's view. Put on an explosion effect (a thrown stick's
// blast, an enemy's bomb death): its particles start smaller, slower and fainter in proportion
// to how close to the main camera it goes off, so a blast nearer than fullSizeDistance looks no
// bigger on screen than one at that distance (down to minScale right at the player's feet). A
// close blast still shows its bang, but not a screen of orange and then black smoke.
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class ExplosionNearDamp : public platform::Component {
public:
    float fullSizeDistance = 22.f;  // metres from the camera from which the blast is as authored
    float minScale = 0.1f;          // the smallest size, speed and opacity factor

    // The authored values of the effect's particle systems (this object and below).
    void Awake() override;
    // Each time the effect is shown, before its first burst: the damping for where it is now.
    void OnEnable() override;

    // The factor for a blast this far from the camera: distance / fullSizeDistance, held
    // between minScale and 1.
    float ScaleAt(float distance) const;

private:
    struct Authored {
        platform::Ref<platform::ParticleSystem> system;
        platform::ParticleRange size, speed;
        float alpha = 1.f;
    };
    std::vector<Authored> authored_;
};
