#pragma once
// A door on the route that the player kicks open: a kick stop (KickBox) hands it to the player
// as the current door, and the kick leg's animation event (DoorEvent) opens it. The door
// either flies open as a physics body pushed along the player's facing, or plays its opening
// animation. A door with glass shatters its pane on the first wall it hits once the glass
// timer allows it, and in any case four seconds later.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace platform {
class AudioSource;
class Rigidbody;
}  // namespace platform

class Door : public platform::Component {
public:
    // Scene data.
    bool RigidOpen = false;  // opens as a physics body pushed by the kick
    float kickForce = 0.f;   // strength of the push per unit of the player's facing
    bool AnimOpen = false;   // opens by playing its animation (when RigidOpen is false)
    bool hideKick = false;   // the kick at this door is played without the player's leg
    platform::Ref<platform::AudioSource> kickSound;  // played when the door is kicked open
    platform::Ref<platform::Rigidbody> doorBody;     // found or added at start when RigidOpen
    bool haveGlass = false;                          // the door has a pane that can shatter
    platform::Ref<platform::Object> breakableGlass;  // the shattered pane, hidden at first
    platform::Ref<platform::Object> classicGlass;    // the intact pane
    float breakTimer = 0.f;     // seconds after the kick while walls do not shatter the glass
    bool canBreakable = false;  // wall contacts shatter the glass

    static constexpr float kGlassLastChance = 4.f;  // seconds after breakTimer: shatter anyway

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    void Open();
    // Shows the shattered pane and hides the intact one; again changes nothing.
    void BreakGlass();
    bool GlassBroken() const { return glassBroken_; }

private:
    platform::Routine GlassTimer();

    platform::RoutineHandle glassTimer_{};
    bool glassBroken_ = false;
};
