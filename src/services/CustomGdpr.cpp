/*
 * Shows and hides the privacy notice by switching its own object on and off. Open fills in the
 * texts first; the accept button is wired to Close only while the component is enabled, so each
 * OnEnable subscription is paired with one removal in OnDisable. Unset scene references are
 * skipped.
 */
#include "services/CustomGdpr.h"

#include "platform/outside/Device.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Registry.h"
#include "services/GdprTexts.h"

void CustomGdpr::OnEnable() {
    if (platform::Button* b = acceptButton.Get()) b->onClick.Subscribe(this, &CustomGdpr::Close);
}

void CustomGdpr::OnDisable() {
    if (platform::Button* b = acceptButton.Get()) b->onClick.Unsubscribe(this, &CustomGdpr::Close);
}

void CustomGdpr::Open() {
    // The texts are set before the object becomes active, so the notice does not appear with old
    // wording.
    Localize();
    GetObject()->SetActive(true);
}

void CustomGdpr::Close() {
    GetObject()->SetActive(false);
}

void CustomGdpr::Localize() {
    const platform::SystemLanguage language = platform::Device::Language();
    const CustomGdprTexts& t = GdprTexts::Notice(language);
    if (platform::Text* x = headerText.Get()) x->SetText(t.header);
    if (platform::Text* x = acceptText.Get()) x->SetText(t.accept);
    if (platform::Text* x = consentText.Get()) x->SetText(t.consent);
    // The description is built for the language with the policy address from the settings, unlike
    // the other three, which are fixed texts.
    if (platform::Text* x = descriptionText.Get())
        x->SetText(GdprTexts::Description(
            language, platform::ServiceSettings::GetString("links.privacyPolicyUrl")));
}

RAILSHOT_COMPONENT(CustomGdpr) {
    t.Field("headerText", &CustomGdpr::headerText)
        .Field("descriptionText", &CustomGdpr::descriptionText)
        .Field("acceptText", &CustomGdpr::acceptText)
        .Field("consentText", &CustomGdpr::consentText)
        .Field("acceptButton", &CustomGdpr::acceptButton);
    t.Op("Open", &CustomGdpr::Open).Op("Close", &CustomGdpr::Close);
}
