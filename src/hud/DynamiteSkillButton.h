#pragma once
// The HUD's dynamite button. It takes a stick in hand and, pressed again while the stick is in
// hand, puts it away and brings the gun back, so a player who changes their mind (or needs to
// shoot or duck) is never left without a gun. The UI manager shows it where dynamite may be
// used and while a stick is in hand; it wears the TNT look or, with the stick in hand, the gun
// look.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

class DynamiteSkillButton : public platform::Component {
public:
    // Its own button, found at start.
    platform::Ref<platform::Button> button;
    // Scene data: what the button shows to take a stick, and to put it away.
    platform::Ref<platform::Object> dynamiteLook;
    platform::Ref<platform::Object> gunLook;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Takes a stick in hand, or puts the one in hand away.
    void UseDynamite();
    // Shows the look that matches the hand: the gun while a stick is in it, else the TNT.
    void RefreshLook();
};
