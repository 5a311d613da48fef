#pragma once
// What the event system tells UI components about a pointer (the mouse pointer, or one
// finger in touch mode), and the handler interfaces a component implements to hear it.
// A component takes part by also deriving from one or more handlers:
//
//   class PrivacyText : public platform::Component, public platform::PointerClickHandler {
//       void OnPointerClick(const platform::PointerEventData& e) override;
//   };
//
// An event goes to the first object, from the raycast hit up through its parents, that
// carries an enabled, active component implementing the handler; every such component of
// that object hears it.
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace platform {

class Object;

struct PointerEventData {
    int pointerId = -1;        // -1 the pointer; otherwise the finger id
    vec2 position{0};          // screen pixels, origin bottom-left
    vec2 delta{0};             // movement since the previous frame, pixels
    vec2 pressPosition{0};     // where the press began
    Ref<Object> hit;           // the top-most raycast target under the pointer (or none)
    Ref<Object> pointerPress;  // the object that took the press
    Ref<Object> pointerDrag;   // the object that receives the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Press and release on the same object, with no drag of a parent in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
// The object that receives a drag is the first one implementing DragHandler.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace platform
