#pragma once
// The notice's description label: a click on one of its links opens the link's address in
// the browser (http and https addresses only; anything else is logged and ignored).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"

class CustomGdprTermsAndPrivacyText : public platform::Component,
                                      public platform::PointerClickHandler {
public:
    platform::Ref<platform::Text> _text;

    void Awake() override;
    void OnPointerClick(const platform::PointerEventData& e) override;
};
