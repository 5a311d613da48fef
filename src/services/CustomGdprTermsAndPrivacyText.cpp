/*
 * Turns a click on the label into a link lookup at the pointer position and opens the result; a
 * click beside the links gives an empty string and does nothing.
 */
#include "services/CustomGdprTermsAndPrivacyText.h"

#include "platform/outside/UrlOpener.h"
#include "platform/scene/Registry.h"

void CustomGdprTermsAndPrivacyText::Awake() {
    _text = GetComponent<platform::Text>();
}

void CustomGdprTermsAndPrivacyText::OnPointerClick(const platform::PointerEventData& e) {
    platform::Text* label = _text.Get();
    if (!label) return;
    const std::string link = label->GetLinkAt(e.position);
    if (!link.empty()) platform::UrlOpener::OpenURL(link);
}

RAILSHOT_COMPONENT(CustomGdprTermsAndPrivacyText) {}
