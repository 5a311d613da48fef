#include "levelend/SpinPart.h"

#include "levelend/SpinControl.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(SpinPart) {
    t.Field("multiplier", &SpinPart::multiplier)
        .Field("_color", &SpinPart::_color)
        .Field("_text", &SpinPart::_text);
}

void SpinPart::Start() {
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
