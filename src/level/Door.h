#pragma once
// A door on the route that the player kicks open: a kick stop (KickBox) hands it to the player
// as the current door, and the kick opens it. This is the small first door: it flies open as a
// physics body pushed along the player's facing, or plays its opening animation. The glass
// pane and the kick sound come with the level objects.
#include "platform/scene/Component.h"

class Door : public platform::Component {
public:
    // Scene data.
    bool RigidOpen = false;  // opens as a physics body pushed by the kick
    float kickForce = 0.f;   // strength of the push per unit of the player's facing
    bool AnimOpen = false;   // opens by playing its animation (when RigidOpen is false)
    bool hideKick = false;   // the kick at this door is played without the player's leg

    // Fetches the door's body, adding one if missing, when it opens as a physics body.
    void Start() override;
    void Open();
};
