#pragma once
// The do-not-sell switch of the custom notice. It shows and stores GdprManager's do-not-sell
// choice: on, the background turns to `onBackground` and the knob moves to the mirrored
// place; off, `offBackground` and the knob where it was authored.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

class CustomGdprSwitchToggle : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::RectTransform> handle;
    platform::Ref<platform::Image> backgroundImage;
    std::string onBackground;  // sprite names
    std::string offBackground;

    platform::Ref<platform::Toggle> _toggle;
    platform::vec2 _handlePosition{0.f};

    void Awake() override;
    void OnDestroy() override;
    void OnSwitch(bool on);

private:
    void Show(bool on);
};
