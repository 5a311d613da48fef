/*
 * Works out how many screen pixels a canvas unit covers and lists the canvas with the EventSystem
 * while it is enabled. ScaleFactor reads the current screen size on each call and Size divides the
 * screen by it, so neither holds a value that could go stale. Awake ties the object's
 * RectTransform to this canvas.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Screen.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RAILSHOT_ENUM(ScreenMatchMode, {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});

RAILSHOT_COMPONENT(Canvas) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("screenMatchMode", &Canvas::screenMatchMode);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortOrder", &Canvas::sortOrder);
    t.Field("overrideSorting", &Canvas::overrideSorting);
}

// With the default reference, a 1080 x 2400 screen has ratios 1 and 1.25: Expand gives 1, Shrink
// 1.25, and matching at 0.5 about 1.118.
float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // A broken reference size falls back to the screen itself (scale 1).
    const float rw = referenceResolution.x > 0.f ? referenceResolution.x : w;
    const float rh = referenceResolution.y > 0.f ? referenceResolution.y : h;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(w / rw, h / rh);
        case ScreenMatchMode::Shrink:
            return std::max(w / rw, h / rh);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float m = math::Clamp01(matchWidthOrHeight);
    // Blending logarithms lets opposite ratios cancel: 2 and 0.5 matched at 0.5 give 1, where a
    // plain average would give 1.25.
    const float logW = std::log2(w / rw), logH = std::log2(h / rh);
    return std::exp2(logW + (logH - logW) * m);
}

vec2 Canvas::Size() const {
    return vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = transform().Parent(); t; t = t->Parent())
        if (t->GetObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Each canvas met on the way up replaces the one before, so the top-most remains.
Canvas* Canvas::RootOf(const Object* o) {
    Canvas* found = nullptr;
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->Parent())
        if (auto* c = t->GetObject()->GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::Awake() {
    RectTransform* rt = RectTransform::Require(GetObject());
    rt->drivingCanvas_ = this;
    rt->InvalidateParts();
}

void Canvas::OnEnable() {
    GetWorld()->GetSystem<EventSystem>()->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* es = GetWorld()->FindSystem<EventSystem>()) es->RemoveCanvas(this);
}

}  // namespace platform
