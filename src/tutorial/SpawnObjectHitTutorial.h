#pragma once
// On the boss's projectile template: its first throw of the level stops in the air for the
// lesson on shooting thrown objects (ThrowObjTutorial, the scene's only one). The hint comes
// up, the player's combat closes, and the projectile cannot be hit for the first half second;
// then it waits, its flight paused, until the lesson's hint has been read, and flies on.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class SpawnObjectHitTutorial : public platform::Component {
public:
    static constexpr float kColliderOffSeconds = 0.5f;
    static constexpr float kHoldSeconds = 5.f;

    platform::Ref<platform::Object> openTutorial;

    // Boss1 calls it on its first throw.
    void StarTutorial();

private:
    platform::Routine Lesson();
    void SetColliders(bool enabled);
};
