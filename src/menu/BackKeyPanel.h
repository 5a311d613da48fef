#pragma once
// Marks a panel the back key closes. While the panel is shown it is registered with the
// BackKeyManager (with `pause`, the game stands still while it is open); when it is hidden,
// by whatever means, it is unregistered. The back key presses `closeButton` when there is
// one (the panel's own closing then runs), or simply hides the panel. A close button that is
// not interactable (a lesson holding the player in the panel) makes the back key wait too.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Button;
}

class BackKeyPanel : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Button> closeButton;
    bool pause = false;

    void OnEnable() override;
    void OnDisable() override;

    // The back key's press on this panel. False when the panel holds the player.
    bool Close();
};
