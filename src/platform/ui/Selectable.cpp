/*
 * Tracks whether a widget is held down and works out the tint its graphic should take. Awake gives
 * the graphic a pointer back to this widget, pointer events change the pressed state, and
 * CurrentTint derives the colour from that state on each call.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/Registry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RAILSHOT_COMPONENT(Selectable) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("colorTint", &Selectable::colorTint);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    t.Op("SetInteractable", &Selectable::SetInteractable);
}

void Selectable::Awake() {
    RectTransform::Require(GetObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (Graphic* g = targetGraphic.Get()) g->tintSource_ = this;
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(GetObject()).interactable;
}

Color Selectable::CurrentTint() const {
    if (!colorTint) return Color::White();
    // Tested before the press, so a held widget that stops being interactable shows disabledColor.
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::OnDisable() {
    // pressLive_ keeps its value until the next press, so a reader must also test the current
    // state.
    pressed_ = false;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
    pressLive_ = IsActiveAndEnabled() && IsInteractable();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

}  // namespace platform
