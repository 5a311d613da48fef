#pragma once
// The privacy settings button: it opens the consent platform's privacy options (Default),
// the custom notice (Custom), or hides itself once the consent flow has finished when there
// is nothing to show (None). Its label follows the device's language when `autoLocalization`
// is set.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class PrivacySettingsButton : public platform::Component {
public:
    bool autoLocalization = true;

    platform::Ref<platform::Button> _showConsentButton;
    platform::Ref<platform::Text> _buttonText;

    void Awake() override;
    void OnDestroy() override;
    void OnClick();
};
