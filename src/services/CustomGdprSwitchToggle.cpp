/*
 * Ties a toggle to the stored do-not-sell choice. Awake loads the stored value into the toggle and
 * draws it; after that each change passes through OnSwitch, which stores the value and then
 * redraws.
 */
#include "services/CustomGdprSwitchToggle.h"

#include "platform/scene/Registry.h"
#include "services/GdprManager.h"

void CustomGdprSwitchToggle::Awake() {
    _toggle = GetComponent<platform::Toggle>();
    // The authored position is kept because Show derives both knob places from it and never from
    // the current one.
    if (platform::RectTransform* h = handle.Get()) _handlePosition = h->anchoredPosition;
    platform::Toggle* toggle = _toggle.Get();
    if (!toggle) return;
    // Subscribed before SetIsOn, so loading a differing value may call OnSwitch; storing the same
    // value again returns early in GdprManager.
    toggle->onValueChanged.Subscribe(this, &CustomGdprSwitchToggle::OnSwitch);
    const bool on = GdprManager::IsDoNotSell();
    toggle->SetIsOn(on);
    // The toggle tells only real changes: show the stored state either way.
    Show(on);
}

void CustomGdprSwitchToggle::OnDestroy() {
    if (platform::Toggle* toggle = _toggle.Get())
        toggle->onValueChanged.Unsubscribe(this, &CustomGdprSwitchToggle::OnSwitch);
}

void CustomGdprSwitchToggle::OnSwitch(bool on) {
    GdprManager::SetIsDoNotSell(on);
    Show(on);
}

void CustomGdprSwitchToggle::Show(bool on) {
    if (platform::Image* bg = backgroundImage.Get())
        bg->SetSprite(on ? onBackground : offBackground);
    // Both axes are negated: a knob authored at (-20, 0) sits at (20, 0) when on.
    if (platform::RectTransform* h = handle.Get())
        h->SetAnchoredPosition(on ? -_handlePosition : _handlePosition);
}

RAILSHOT_COMPONENT(CustomGdprSwitchToggle) {
    t.Field("handle", &CustomGdprSwitchToggle::handle)
        .Field("backgroundImage", &CustomGdprSwitchToggle::backgroundImage)
        .Field("onBackground", &CustomGdprSwitchToggle::onBackground)
        .Field("offBackground", &CustomGdprSwitchToggle::offBackground);
}
