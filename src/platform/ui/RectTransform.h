#pragma once
// The rectangle of a UI element, laid out against its parent's rectangle:
//   anchors (anchorMin, anchorMax) are fractions of the parent's rectangle; the element's
//   size is the distance between its anchors plus sizeDelta; its pivot (fractions of its own
//   size) sits at the anchor point given by the pivot between the anchors, moved by
//   anchoredPosition.
// The object's Transform still carries the hierarchy, rotation and scale. Its in-plane
// local position is the pivot's place relative to the parent's pivot; layout writes it, and
// a move made through the Transform (a tween, a re-parent) is read back into
// anchoredPosition at the next layout. If both were changed since the last layout, the
// anchoredPosition field wins. Under a canvas, world x/y are screen pixels.
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiTypes.h"

namespace platform {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;

class RectTransform : public Component {
public:
    // Scene data. In code prefer the setters below: they lay the element out at once.
    vec2 anchorMin{0.5f, 0.5f};
    vec2 anchorMax{0.5f, 0.5f};
    vec2 pivot{0.5f, 0.5f};
    vec2 sizeDelta{100.f, 100.f};
    vec2 anchoredPosition{0.f, 0.f};

    void SetAnchoredPosition(vec2 p);
    void SetSizeDelta(vec2 s);
    void SetAnchorMin(vec2 a);
    void SetAnchorMax(vec2 a);
    void SetAnchors(vec2 min, vec2 max);
    // Changing the pivot keeps anchoredPosition, so the rectangle moves around the anchor.
    void SetPivot(vec2 p);
    // Makes the size along one axis (0 = x, 1 = y) `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in the element's own space (origin at the pivot), laid out now.
    UiRect rect();
    vec2 Size() { return rect().Size(); }
    // Screen corners: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(vec2 out[4]);
    // Axis-aligned bounds of the corners on the screen.
    UiRect ScreenRect();
    vec2 ScreenCenter();
    // A screen point in the element's own space (false when the element is squashed flat).
    bool ScreenPointToLocal(vec2 screen, vec2* local);
    bool ContainsScreenPoint(vec2 screen);
    // The top-most canvas above (or on) this element, or nullptr when it is on no canvas.
    Canvas* RootCanvas() const;

    // Lays out this element and every element above it. The getters above call it; it is
    // cheap when nothing changed.
    void UpdateLayout();
    // The rectangle as of the last layout, without laying out.
    const UiRect& LastRect() const { return rect_; }
    // Moves on whenever the laid-out rectangle changes size or place within its pivot.
    uint32_t RectVersion() const { return rectVersion_; }
    // Screen corners as of the last layout, without laying out.
    void LastScreenCorners(vec2 out[4]);

    // The RectTransform of an object, added with defaults when it has none (UI widgets call
    // this when created).
    static RectTransform* Require(Object* o);
    // The RectTransform of an object, or nullptr (a quick look-up, no casts).
    static RectTransform* Of(const Object* o);

    // The UI components on this object, as the layout pass and the raycast use them.
    struct Parts {
        Ref<CanvasGroup> group;
        Ref<Canvas> canvas;
        Ref<RectMask2D> mask;
        std::vector<Ref<Graphic>> graphics;
    };
    const Parts& UiParts();
    // UI components call this when they join the object (and the event system when one
    // leaves), so the parts are looked up again.
    void InvalidateParts() { partsValid_ = false; }

    void Awake() override;

private:
    friend class Canvas;
    friend class EventSystem;
    // Lays out from the parent's last rectangle (the parent is laid out already).
    void LayOut();
    void LayOutAsCanvas(Canvas* c);
    RectTransform* ParentRect();
    static void LayOutUp(Transform* t);

    Ref<Canvas> drivingCanvas_;  // the canvas on this object, when it has one
    Parts parts_;
    bool partsValid_ = false;
    Transform* parentSeen_ = nullptr;
    Ref<RectTransform> parentRect_;
    UiRect rect_{};
    uint32_t rectVersion_ = 1;
    bool laidOut_ = false;
    vec2 written_{0};       // the local position layout wrote last
    vec2 seenRef_{0};       // the anchor reference point of the last layout
    vec2 seenAnchored_{0};  // anchoredPosition at the last layout
    uint32_t cornersTransformVersion_ = 0;
    uint32_t cornersRectVersion_ = 0;
    vec2 corners_[4]{};
};

}  // namespace platform
