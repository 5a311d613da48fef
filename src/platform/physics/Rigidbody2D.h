#pragma once
#include "platform/scene/Component.h"

namespace platform {

// Marks the colliders of its object and its descendants as one 2D body, so that they raise
// 2D trigger callbacks. 2D bodies are kinematic: they go where their transform is put (by
// an animation or by code); there is no 2D gravity or collision response.
class Rigidbody2D : public Component {
public:
    bool isKinematic = true;

    void Awake() override;
};

}  // namespace platform
