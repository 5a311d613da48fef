/*
 * Starts a repeating colour pulse on each listed renderer and passes a hit on to the linked
 * Molotof. Explode does nothing when none is linked.
 */
#include "weapons/Explosive.h"

#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"

using namespace platform;

RAILSHOT_COMPONENT(Explosive) {
    t.Field("molotof", &Explosive::molotof);
    t.Field("rendererMat", &Explosive::rendererMat);
    t.Field("hitColor", &Explosive::hitColor);
    t.Op("Explode", &Explosive::Explode);
}

void Explosive::Start() {
    for (const Ref<Renderer>& ref : rendererMat) {
        Renderer* r = ref.Get();
        if (!r) continue;
        // The tween outlives this function, so both callbacks hold the Ref and check it on every
        // use instead of keeping the raw pointer.
        auto get = [ref] { return ref ? ref->GetColor() : Color::White(); };
        auto set = [ref](Color c) {
            if (Renderer* x = ref.Get()) x->SetColor(c);
        };
        // One round takes 1 s: 0.5 s to hitColor and 0.5 s back to white.
        Tweens::NewSequence()
            .Append(Tweens::To<Color>(r, get, set, hitColor, kFlashHalf))
            .Append(Tweens::To<Color>(r, get, set, Color::White(), kFlashHalf))
            .SetLoops(-1)
            .SetTarget(r);
    }
}

void Explosive::Explode() {
    if (Molotof* m = molotof.Get()) m->Explode();
}
