/*
 * Connects a button to the consent flow. Awake finds the button and its label, subscribes the
 * click and registers for the end of the flow. The privacy type is read anew at each click and not
 * kept here, so a click follows the type of that moment. OnDestroy takes the click subscription
 * back.
 */
#include "services/PrivacySettingsButton.h"

#include "platform/outside/Device.h"
#include "platform/scene/Registry.h"
#include "services/GdprManager.h"
#include "services/GdprTexts.h"

void PrivacySettingsButton::Awake() {
    _showConsentButton = GetComponent<platform::Button>();
    _buttonText = GetObject()->GetComponentInChildren<platform::Text>(true);
    if (platform::Button* b = _showConsentButton.Get())
        b->onClick.Subscribe(this, &PrivacySettingsButton::OnClick);
    GdprManager::Instance();
    // The flow may finish after this button is gone, so the callback holds a Ref and checks it
    // instead of keeping a raw pointer.
    platform::Ref<PrivacySettingsButton> self(this);
    GdprManager::SubscribeOnInitialize([self] {
        PrivacySettingsButton* b = self.Get();
        if (b && GdprManager::GetGdprType() == GdprType::None) b->GetObject()->SetActive(false);
    });
    if (autoLocalization) {
        if (platform::Text* t = _buttonText.Get())
            t->SetText(GdprTexts::PrivacyButtonLabel(platform::Device::Language()));
    }
}

void PrivacySettingsButton::OnDestroy() {
    if (platform::Button* b = _showConsentButton.Get())
        b->onClick.Unsubscribe(this, &PrivacySettingsButton::OnClick);
}

void PrivacySettingsButton::OnClick() {
    switch (GdprManager::GetGdprType()) {
        case GdprType::Default:
            GdprManager::ShowPrivacyOptionsForm();
            break;
        case GdprType::Custom:
            GdprManager::OpenCustomGdpr();
            break;
        case GdprType::None:
            break;
    }
}

RAILSHOT_COMPONENT(PrivacySettingsButton) {
    t.Field("autoLocalization", &PrivacySettingsButton::autoLocalization);
    t.Op("OnClick", &PrivacySettingsButton::OnClick);
}
