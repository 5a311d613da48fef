#pragma once
#include "platform/scene/Component.h"

// AnimatorCallback_Deactivate(), called from an animation event, deactivates its object.
class DeactivateObj : public platform::Component {
public:
    void AnimatorCallback_Deactivate();
};
