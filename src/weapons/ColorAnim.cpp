/*
 * Captures the listed renderers in Awake, then has the shared flash helper run 6 rounds of 0.2 s
 * in and 0.3 s out on the same list.
 */
#include "weapons/ColorAnim.h"

#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(ColorAnim) {
    t.Field("hitEffectRenderers", &ColorAnim::hitEffectRenderers);
    t.Field("hitColor", &ColorAnim::hitColor);
    t.Op("ColorEffect", &ColorAnim::ColorEffect);
}

void ColorAnim::Awake() {
    flash_.Capture(hitEffectRenderers);
}

void ColorAnim::ColorEffect() {
    flash_.Flash(hitEffectRenderers, hitColor, kIn, kOut, kRepeats);
}
