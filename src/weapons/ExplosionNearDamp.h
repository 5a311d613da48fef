#pragma once
// Keeps a blast from filling the player's view. Put on an explosion effect: when it goes off
// close to the main camera, its particles (flash, fireball, debris, smoke) start smaller,
// fainter and slower, down to minScale at nearDistance or closer, untouched from farDistance
// on. A close throw still shows a bang, but not a screen of orange and then black smoke.
#include "platform/scene/Component.h"

class ExplosionNearDamp : public platform::Component {
public:
    float nearDistance = 4.f;  // metres from the camera: fully damped at this or closer
    float farDistance = 14.f;  // metres: no damping from here on
    float minScale = 0.2f;     // size, opacity and speed at full damping

    // The particles draw their start values when they are born, so the damping is set here,
    // before the effect's first burst.
    void Awake() override;

    // The factor for a blast this far from the camera: minScale near, 1 far, linear between.
    float ScaleAt(float distance) const;
};
