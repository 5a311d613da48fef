#pragma once
// A practice target in a shooting range. Its shoot reaction (ShootableObject, bound in scene
// data) calls Death(): the fall animation starts, the target takes no more hits, the kill is
// counted and its range (the nearest TargetParent above it) counts down.
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class TargetPuppet : public platform::Component {
public:
    // Scene data: the fall animation, authored disabled.
    platform::Ref<platform::Animator> animator;

    void Death();

private:
    bool fallen_ = false;
};
