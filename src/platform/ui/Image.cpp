/*
 * Works out how much of an image is shown: FilledRect cuts the rectangle for straight fills,
 * RadialFill gives angles for round ones, and both take the clamped amount from FillAmount.
 */
#include "platform/ui/Image.h"

#include "platform/scene/Registry.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RAILSHOT_ENUM(ImageType, {{"Simple", 0}, {"Filled", 1}});
RAILSHOT_ENUM(FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});

RAILSHOT_COMPONENT(Image) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("imageType", &Image::imageType);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Op("SetFillAmount", &Image::SetFillAmount);
    t.Op("SetSprite", &Image::SetSprite);
}

float Image::FillAmount() const {
    if (imageType != ImageType::Filled) return 1.f;
    return fillAmount != fillAmount ? 0.f : math::Clamp01(fillAmount);  // NaN shows nothing
}

UiRect Image::FilledRect() const {
    RectTransform* rt = rectTransform();
    UiRect r = rt ? rt->rect() : UiRect{};
    if (imageType != ImageType::Filled || fillMethod == FillMethod::Radial360) return r;
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    // For a horizontal fill of 0.25 on a rectangle from 0 to 200, len is 50: origin 1 keeps 150 to
    // 200, any other origin 0 to 50.
    const float len = (r.max[axis] - r.min[axis]) * FillAmount();
    if (fillOrigin == 1)
        r.min[axis] = r.max[axis] - len;
    else
        r.max[axis] = r.min[axis] + len;
    return r;
}

bool Image::RadialFill(float* startDegrees, float* sweepDegrees) const {
    if (imageType != ImageType::Filled || fillMethod != FillMethod::Radial360) return false;
    static const float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
    // An origin outside 0 to 3 falls back to 0 and so never reads past the table.
    const int o = fillOrigin >= 0 && fillOrigin < 4 ? fillOrigin : 0;
    if (startDegrees) *startDegrees = kStart[o];
    // Clockwise sweeps are negative: 0.25 gives -90 degrees.
    if (sweepDegrees) *sweepDegrees = FillAmount() * 360.f * (fillClockwise ? -1.f : 1.f);
    return true;
}

}  // namespace platform
