/*
 * Builds canvases and rectangles for UI tests, placed by their centre.
 */
#include "support/UiTest.h"

namespace test {

using namespace platform;

Canvas* AddCanvas(TestWorld& w, const std::string& name, int sortOrder) {
    Object* o = w.Create(name);
    auto* c = o->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    return c;
}

RectTransform* AddRect(TestWorld& w, Object* parent, const std::string& name, vec2 center,
                       vec2 size) {
    Object* o = w.Create(name, parent);
    auto* rt = RectTransform::Require(o);
    // With both anchors on the parent's corner, `sizeDelta` is the real size and
    // `anchoredPosition` is the pivot's offset from that corner.
    rt->anchorMin = rt->anchorMax = vec2(0.f);
    rt->pivot = vec2(0.5f);
    rt->sizeDelta = size;
    rt->anchoredPosition = center;
    rt->UpdateLayout();
    return rt;
}

}  // namespace test
