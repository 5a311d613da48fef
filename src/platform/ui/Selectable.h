#pragma once
// Base of the widgets a player presses: buttons, toggles and sliders. A widget is
// interactable when its own flag is set and every enabled CanvasGroup above allows it; a
// press that begins while it is not interactable does nothing, even if it becomes
// interactable before the release. Its target graphic (the image on the same object unless
// set) is tinted normal, pressed or disabled.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    bool colorTint = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    void SetInteractable(bool v) { interactable = v; }
    // A pointer pressed on it and not yet released.
    bool IsPressed() const { return pressed_; }
    Color CurrentTint() const;

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    // Whether the last press began on an active, interactable widget.
    bool PressWasLive() const { return pressLive_; }

private:
    bool pressed_ = false;
    bool pressLive_ = false;
};

}  // namespace platform
