/*
 * Turns pointer positions and direct calls into a clamped value and moves the fill and handle to
 * match. A press or drag becomes a fraction in SetFromPointer and passes through
 * SetNormalizedValue to Set, which stores the value, updates the visuals and then tells the
 * listeners. UpdateVisuals goes the other way, from value back to fraction. The fields are public
 * and may be written directly, so Awake and OnEnable clamp the value again.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/scene/Registry.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RAILSHOT_ENUM(SliderDirection,
              {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

RAILSHOT_COMPONENT(Slider) {
    t.Base<Selectable>();
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("value", &Slider::value);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("direction", &Slider::direction);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Op("SetValue", &Slider::SetValue);
}

namespace {
// The result indexes a vec2: 0 is x, 1 is y.
int AxisOf(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom ? 1 : 0;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
}  // namespace

float Slider::ClampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Comparisons with NaN are false, so std::clamp alone would let it through.
    if (v != v) v = lo;  // NaN
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        // With no whole number inside the range the clamped value stands.
        const float wlo = std::ceil(lo), whi = std::floor(hi);
        // Clamped again because rounding can leave the range: in 0.5 to 3.5 the whole limits are 1
        // and 3, and 3.5 rounds to 4, then comes back to 3.
        if (wlo <= whi) v = std::clamp(math::RoundHalfEven(v), wlo, whi);
    }
    return v;
}

float Slider::NormalizedValue() const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // An empty range would divide by zero; it reads as the start instead.
    if (hi - lo <= 0.f) return 0.f;
    return math::Clamp01((ClampValue(value) - lo) / (hi - lo));
}

void Slider::SetNormalizedValue(float n) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    SetValue(lo + (hi - lo) * math::Clamp01(n));
}

void Slider::Set(float v, bool notify) {
    const float nv = ClampValue(v);
    const float before = value;
    // Stored and drawn before the event, so a listener that reads the slider finds the new state.
    value = nv;
    UpdateVisuals();
    if (notify && nv != before) onValueChanged.Invoke(nv);
}

void Slider::Awake() {
    Selectable::Awake();
    value = ClampValue(value);
    UpdateVisuals();
}

void Slider::OnEnable() {
    value = ClampValue(value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const bool rev = Reversed(direction);
    const float n = NormalizedValue();
    if (RectTransform* f = fillRect.Get()) {
        vec2 mn = f->anchorMin, mx = f->anchorMax;
        // Only the sliding axis changes; the other keeps its anchors. With n = 0.3 the fill spans
        // 0 to 0.3, or 0.7 to 1 when reversed.
        mn[axis] = rev ? 1.f - n : 0.f;
        mx[axis] = rev ? 1.f : n;
        f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = handleRect.Get()) {
        vec2 mn = h->anchorMin, mx = h->anchorMax;
        mn[axis] = mx[axis] = rev ? 1.f - n : n;
        h->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(vec2 screen) {
    RectTransform* area = nullptr;
    // The parent is measured, not the handle or fill itself, because UpdateVisuals moves those as
    // the value changes.
    auto parentRect = [](RectTransform* r) -> RectTransform* {
        Transform* p = r ? r->transform().Parent() : nullptr;
        return p ? p->GetObject()->GetComponent<RectTransform>() : nullptr;
    };
    if (RectTransform* h = handleRect.Get()) area = parentRect(h);
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = parentRect(f);
    if (!area) area = GetComponent<RectTransform>();
    vec2 local;
    if (!area || !area->ScreenPointToLocal(screen, &local)) return;
    const int axis = AxisOf(direction);
    const UiRect r = area->rect();
    const float len = r.max[axis] - r.min[axis];
    if (len <= 0.f) return;
    // In an area from -100 to 100, a local position of 50 gives 0.75, or 0.25 once reversed; on a
    // range of 0 to 10 that sets 2.5.
    float n = math::Clamp01((local[axis] - r.min[axis]) / len);
    if (Reversed(direction)) n = 1.f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (PressWasLive()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // The current state is tested too, since the widget may have been disabled after the press
    // began.
    if (PressWasLive() && IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

}  // namespace platform
