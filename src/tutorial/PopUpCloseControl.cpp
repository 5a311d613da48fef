#include "tutorial/PopUpCloseControl.h"

#include "platform/scene/Registry.h"
#include "tutorial/MainMenuTutorial.h"

RAILSHOT_COMPONENT(PopUpCloseControl) {
    t.Field("_closeButton", &PopUpCloseControl::_closeButton)
        .Field("_menuButton", &PopUpCloseControl::_menuButton);
}

void PopUpCloseControl::Update() {
    if (_isSetTutorial) return;
    MainMenuTutorial* hands = MainMenuTutorial::Instance();
    if (!hands) return;
    hands->SetClickHand(_closeButton.Get(), true);
    _isSetTutorial = true;
}

void PopUpCloseControl::OnDisable() {
    // A scene that is going away takes the hands with it: nothing to point at then.
    MainMenuTutorial* hands = MainMenuTutorial::Instance();
    if (!hands || !hands->GetObject()->ActiveInHierarchy()) return;
    if (platform::Object* button = _menuButton.Get(); button && button->ActiveInHierarchy())
        hands->SetClickHand(button, true);
    else
        hands->CloseHandClick();
}
