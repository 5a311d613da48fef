/*
 * Paints up to two renderers once, in Start, by the colour gun's count at that moment, so the
 * colour depends on the shot having been counted before Start runs.
 */
#include "weapons/ColorBullet.h"

#include "platform/scene/Registry.h"
#include "weapons/ColorGun.h"

using namespace platform;

RAILSHOT_COMPONENT(ColorBullet) {
    t.Field("materials", &ColorBullet::materials);
    t.Field("meshRenderer", &ColorBullet::meshRenderer);
    t.Field("meshRenderer2", &ColorBullet::meshRenderer2);
    t.Field("num", &ColorBullet::num);
}

void ColorBullet::Start() {
    const ColorGun* gun = ColorGun::instance.Get();
    // With 3 colours used the ball gets materials[3], the fourth; without a colour gun it gets the
    // first.
    num = gun ? gun->num : 0;
    // A list shorter than the twelve colours leaves the ball as it is.
    if (num < 0 || num >= kColours || num >= static_cast<int>(materials.size())) return;
    for (Renderer* r : {meshRenderer.Get(), meshRenderer2.Get()})
        if (r) r->material = materials[static_cast<size_t>(num)];
}
