#pragma once
// Base of everything the UI draws (images and text labels): a colour and whether the
// element is a raycast target (takes presses, and counts for the pointer-over-UI test).
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace platform {

class RectTransform;
class Selectable;

enum class GraphicKind { Image, Text };

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    virtual GraphicKind Kind() const = 0;
    RectTransform* rectTransform() const;

    void SetColor(const Color& c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    // The colour times the tint of the widget that drives this graphic (a button greys its
    // image while pressed or not interactable). Canvas group alpha comes on top when drawn.
    Color TintedColor() const;

    void Awake() override;

private:
    friend class Selectable;
    Ref<Selectable> tintSource_;
};

}  // namespace platform
