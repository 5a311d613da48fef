#pragma once
// On a pop-up that announces a newly unlocked menu button: the tapping hand points at the
// pop-up's close button as soon as the menu's hands exist, and at the announced menu button once
// the pop-up is closed (or, while a lesson keeps that button locked, back where it pointed).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class PopUpCloseControl : public platform::Component {
public:
    platform::Ref<platform::Object> _closeButton;
    platform::Ref<platform::Object> _menuButton;
    bool _isSetTutorial = false;
    platform::Ref<platform::Object> _resumeTarget;  // what the hand showed before the pop-up

    void Update() override;
    void OnDisable() override;
};
