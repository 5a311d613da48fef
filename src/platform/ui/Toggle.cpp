/*
 * Holds an on/off state that clicks and calls change through Set, which applies the group's rules
 * before updating the graphic and telling the listeners. The toggle is registered with its group
 * only while enabled. registeredIn_ records the group that really holds it, so leaving works even
 * if the group field was rewritten meanwhile.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/Registry.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {

RAILSHOT_COMPONENT(Toggle) {
    t.Base<Selectable>();
    t.Field("isOn", &Toggle::isOn);
    t.Field("group", &Toggle::group);
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Op("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) {
        // Registration comes before NotifyToggleOn: the others may switch off only if AnyTogglesOn
        // can find this one on.
        g->RegisterToggle(this);
        registeredIn_ = g;
        if (isOn && g->IsActiveAndEnabled()) g->NotifyToggleOn(this);
    }
}

void Toggle::Start() {
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = registeredIn_.Get()) g->UnregisterToggle(this);
    registeredIn_ = nullptr;
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = registeredIn_.Get()) old->UnregisterToggle(this);
    registeredIn_ = nullptr;
    group = g;
    if (g && IsActiveAndEnabled()) {
        g->RegisterToggle(this);
        registeredIn_ = g;
        if (isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool notify) {
    const bool before = isOn;
    isOn = value;
    ToggleGroup* g = registeredIn_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // Turning the last one off is refused unless the group allows it.
        if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn = true;
            if (!before) g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    if (notify && isOn != before) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
    // The toggle's own object is left out, as hiding it would deactivate the toggle itself.
    if (Object* o = graphic.Get(); o && o != GetObject()) o->SetActive(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!PressWasLive() || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

}  // namespace platform
