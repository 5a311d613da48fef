#pragma once
// Drag scrolling of the mission map: a drag on the map's viewport (this object) moves the
// content up and down with the finger, never so far that the content leaves a gap at the
// viewport's top or bottom.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

class MissionMapScroll : public platform::Component, public platform::DragHandler {
public:
    platform::Ref<platform::RectTransform> content;  // scene data

    void OnDrag(const platform::PointerEventData& e) override;
    // Moves the content by dy screen pixels, kept within the viewport's reach.
    void ScrollBy(float dy);
};
