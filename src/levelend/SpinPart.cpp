#include "levelend/SpinPart.h"

#include "levelend/SpinControl.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(SpinPart) {
    t.Field("multiplier", &SpinPart::multiplier)
        .Field("_color", &SpinPart::_color)
        .Field("_text", &SpinPart::_text);
}

void SpinPart::Start() {
    // At start, after the spin has made its notification afresh when the panel came up.
    SpinControl::OnSetPart.Subscribe(this, &SpinPart::SetPart);
    started_ = true;
}

void SpinPart::OnEnable() {
    // Shown again (the spin hides its segments while no ad can be shown): listen again.
    if (!started_) return;
    SpinControl::OnSetPart.Unsubscribe(this, &SpinPart::SetPart);
    SpinControl::OnSetPart.Subscribe(this, &SpinPart::SetPart);
}

void SpinPart::OnDisable() {
    SpinControl::OnSetPart.Unsubscribe(this, &SpinPart::SetPart);
}

void SpinPart::OnTriggerEnter2D(platform::Collider2D*) {
    SpinControl::OnSetPart.Raise(this);
}

void SpinPart::SetPart(SpinPart* part) {
    platform::Text* label = _text.Get();
    if (!label) return;
    const bool entered = part == this;
    label->color = entered ? _color : platform::Color::White();
    label->transform().SetLocalScale(platform::vec3(entered ? kHighlightScale : 1.f));
}
