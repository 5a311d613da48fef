#pragma once
// The custom privacy notice for players in the custom US region: a header, a description
// with links to the terms and the privacy policy, the do-not-sell switch and an accept button
// that closes it. Opening it puts its texts in the device's language. Accepting stores
// nothing: the only stored choice is the switch's.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class CustomGdpr : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Text> headerText;
    platform::Ref<platform::Text> descriptionText;
    platform::Ref<platform::Text> acceptText;
    platform::Ref<platform::Text> consentText;
    platform::Ref<platform::Button> acceptButton;

    void OnEnable() override;
    void OnDisable() override;

    void Open();
    void Close();
    // Puts the four texts in the device's language.
    void Localize();
};
