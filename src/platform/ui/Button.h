#pragma once
// A button: a click is a press and a release on the same button while it is interactable,
// with no drag of a scrolling parent in between. A press that began elsewhere, or a release
// elsewhere, never clicks. onClick runs the scene's actions, then the code listeners.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace platform
