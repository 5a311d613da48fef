#include "menu/TypewriterEffect.h"

#include "platform/scene/Registry.h"
#include "platform/ui/Text.h"

using namespace platform;

RAILSHOT_COMPONENT(TypewriterEffect) {
    t.Field("label", &TypewriterEffect::label).Field("typingSpeed", &TypewriterEffect::typingSpeed);
}
RAILSHOT_COMPONENT(LocalizationChanger) {
    t.Field("selectedUI", &LocalizationChanger::selectedUI);
    t.Op("ChangeLanguage", &LocalizationChanger::ChangeLanguage);
}

void TypewriterEffect::OnEnable() {
    if (!label) label = GetComponent<Text>();
    Text* text = label.Get();
    if (!text) return;
    // Typing cut short (the component switched off and on again) starts over with the whole
    // text, not with the part shown so far.
    if (typing_) {
        StopRoutine(routine_);
        typing_ = false;
    } else {
        fullText = text->text;
    }
    text->SetText("");
    routine_ = StartRoutine(Typing());
}

Routine TypewriterEffect::Typing() {
    typing_ = true;
    size_t end = 0;
    while (true) {
        currentText = fullText.substr(0, end);
        if (Text* text = label.Get()) text->SetText(currentText);
        co_await Wait(typingSpeed);
        if (end >= fullText.size()) break;
        // One code point further (a character is never cut in half).
        ++end;
        while (end < fullText.size() && (static_cast<unsigned char>(fullText[end]) & 0xC0) == 0x80)
            ++end;
    }
    typing_ = false;
}
