#pragma once
// A prop that reacts to being shot: the player's ray (or a projectile) runs its scene action
// list. SpawnSound is the usual thing to bind there: a one-shot sound, and the prop is gone.
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

class ShootableObject : public platform::Component {
public:
    platform::ActionList shootEvent;
    platform::TemplateRef spawnSound;  // a one-shot sound object

    // Runs shootEvent. A prop already on its way out (removed by an earlier hit in this
    // frame, say another shotgun pellet) reacts no more.
    void Shoot();
    // Creates spawnSound where the prop is (removed after 2 s), then removes the prop.
    void SpawnSound();

    static constexpr float kSoundLifetime = 2.f;

private:
    bool removed_ = false;  // SpawnSound ran: the prop goes at the end of the frame
};
