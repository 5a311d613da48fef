#pragma once
// The dynamite in the player's hand (its object is active only while the stick is in hand).
// A press readies the stick ("Prepare" on the hand, whose end shows the predicted arc), the
// release throws it; input follows the shooting rules: finger 0 on touch devices, the primary
// button otherwise, and nothing that starts over a UI element.
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Dynamite : public platform::Component {
public:
    platform::Ref<platform::Animator>
        animator;             // the hand's; the first below this object when unset
    bool isPrepared = false;  // ready to throw (the arc is shown)
    bool isThrowed = false;   // thrown in this press
    platform::Ref<platform::AudioSource> sound;  // the looping fuse

    // Seconds from the "SpawnDynamite" animation event to the gun coming back.
    static constexpr float kSpawnCloseDelay = 0.3f;

    void Awake() override;
    void Update() override;
    // The stick leaves the hand (thrown or put away): the arc goes with it.
    void OnDisable() override;

    // Animation event at the end of "Prepare": shows the arc, the stick is ready.
    void PrepareFinish();
    void ThrowDynamite();
    // Animation event: the gun comes back 0.3 s later.
    void SpawnDynamite();
    // The stick goes away and the gun comes back, after a throw or to cancel one.
    void DynamiteClose();

private:
    void Prepare();
    bool held_ = false;  // a press is down that began on no UI element
};
