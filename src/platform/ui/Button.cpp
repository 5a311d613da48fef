/*
 * Raises onClick for a pointer click only if the press was live and the button is still enabled
 * and interactable.
 */
#include "platform/ui/Button.h"

#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(Button) {
    t.Base<Selectable>();
    t.Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!PressWasLive() || !IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace platform
