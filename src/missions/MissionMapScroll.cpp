#include "missions/MissionMapScroll.h"

#include <algorithm>

#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(MissionMapScroll) {
    t.Field("content", &MissionMapScroll::content);
}

void MissionMapScroll::OnDrag(const PointerEventData& e) {
    ScrollBy(e.delta.y);
}

void MissionMapScroll::ScrollBy(float dy) {
    RectTransform* c = content.Get();
    RectTransform* view = RectTransform::Of(GetObject());
    if (!c || !view) return;
    const UiRect v = view->ScreenRect();
    const UiRect r = c->ScreenRect();
    // Content taller than the view: its bottom stays at or below the view's bottom and its
    // top at or above the view's top. Shorter: it stays inside the view.
    const float lo = std::min(v.min.y - r.min.y, v.max.y - r.max.y);
    const float hi = std::max(v.min.y - r.min.y, v.max.y - r.max.y);
    dy = std::clamp(dy, lo, hi);
    // Screen pixels to the content's own units.
    const float local = c->rect().Height();
    const float scale = local > 0.f ? r.Height() / local : 1.f;
    if (scale <= 0.f) return;
    c->SetAnchoredPosition(c->anchoredPosition + vec2(0.f, dy / scale));
}
