#pragma once
// On each gun model: where its projectiles and muzzle flash come out.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Gun : public platform::Component {
public:
    platform::Ref<platform::Object> bulletSpawnPose;
    platform::Ref<platform::Object> vfxPos;
    platform::Ref<platform::Object> animator;  // the model's animation controller object

    // Hands the spawn points to the weapon controller whenever this model is shown.
    void OnEnable() override;
};
