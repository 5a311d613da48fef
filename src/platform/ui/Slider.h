#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider.
// The value is always clamped to the range (a reversed range is read the right way round)
// and, with wholeNumbers, rounded to the nearest integer (halves to even).
// onValueChanged hears the new value whenever it changes. fillRect is stretched from the
// start up to the value; handleRect's anchors sit at the value. Presses are read across the
// handle's parent rectangle (else the fill's parent, else the slider's own rectangle).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public DragHandler {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range, 0..1.
    float NormalizedValue() const;
    void SetNormalizedValue(float n);
    // The value v would become (clamped and rounded).
    float ClampValue(float v) const;

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(vec2 screen);
};

}  // namespace platform
