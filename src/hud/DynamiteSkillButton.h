#pragma once
// The HUD's dynamite button: takes a stick in hand. The UI manager shows it where dynamite may
// be used; pressing it hides it until then.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

class DynamiteSkillButton : public platform::Component {
public:
    // Its own button, found at start.
    platform::Ref<platform::Button> button;

    void Start() override;

    void UseDynamite();
};
