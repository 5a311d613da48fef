#pragma once
// A picture (by sprite name) or, with no sprite, a plain coloured rectangle. A Filled image
// (imageType) shows only fillAmount (0..1) of itself:
//   Horizontal  from the left (fillOrigin 0) or the right (1)
//   Vertical    from the bottom (0) or the top (1)
//   Radial360   a pie swept from the bottom (0), right (1), top (2) or left (3),
//               clockwise unless fillClockwise is off
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

namespace platform {

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
public:
    std::string sprite;
    ImageType imageType = ImageType::Simple;  // ("type" names the component in scene data)
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.f;
    bool fillClockwise = true;

    GraphicKind Kind() const override { return GraphicKind::Image; }

    void SetSprite(const std::string& name) { sprite = name; }
    void SetFillAmount(float v) { fillAmount = math::Clamp01(v); }
    // The fill amount as drawn: clamped to 0..1, and 1 for a Simple image.
    float FillAmount() const;
    // The part of the rectangle (own space) a linear fill shows; the whole rectangle for a
    // Simple or radial image.
    UiRect FilledRect() const;
    // A radial fill as a pie: the start angle in degrees (counter-clockwise from +x, so the
    // bottom is -90) and the signed sweep (negative = clockwise). False when not radial.
    bool RadialFill(float* startDegrees, float* sweepDegrees) const;
};

}  // namespace platform
