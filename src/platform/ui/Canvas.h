#pragma once
// A screen-space canvas: the root of a UI tree, drawn over the 3D view. Its rectangle is the
// screen divided by the scale factor, so elements are authored in reference pixels
// (1080 x 1920, portrait) and scale with the screen. How the factor follows the screen is
// screenMatchMode: MatchWidthOrHeight blends (in log space) between the width ratio and the
// height ratio by matchWidthOrHeight (0 width, 1 height); Expand takes the smaller ratio, so
// the canvas is at least the reference size both ways and anything anchored to an edge stays
// on screen at any shape (a tablet gets room between the edges, a tall phone room above and
// below); Shrink takes the larger one.
// The canvas places its own Transform: world x/y of everything under it are screen pixels.
// Canvases with a higher sortOrder are drawn, and hit, on top. A canvas under another one
// is laid out as a plain element; with overrideSorting it draws with its own sortOrder.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

class RectTransform;

enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class Canvas : public Component {
public:
    vec2 referenceResolution{1080.f, 1920.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;
    int sortOrder = 0;
    bool overrideSorting = false;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas rectangle's size in canvas units.
    vec2 Size() const;
    // No canvas above this one.
    bool IsRootCanvas() const;
    // The top-most canvas on or above the object (nullptr when none).
    static Canvas* RootOf(const Object* o);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
