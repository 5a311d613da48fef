/*
 * Gives drawn elements their shared fields and the colour they are shown in, which a widget may
 * tint.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/Registry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

RAILSHOT_COMPONENT(Graphic) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return GetObject()->GetComponent<RectTransform>();
}

void Graphic::Awake() {
    RectTransform::Require(GetObject())->InvalidateParts();
}

Color Graphic::TintedColor() const {
    Color c = color;
    // The widget must still name this graphic as its target; otherwise the plain colour is used.
    if (const Selectable* s = tintSource_.Get(); s && s->targetGraphic.Get() == this) {
        const Color t = s->CurrentTint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

}  // namespace platform
