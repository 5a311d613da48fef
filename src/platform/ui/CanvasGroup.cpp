/*
 * Combines the groups that apply to an object by walking from it up to the root on each call, so a
 * changed field counts from the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/Registry.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RAILSHOT_COMPONENT(CanvasGroup) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    t.Op("SetAlpha", &CanvasGroup::SetAlpha);
    t.Op("SetInteractable", &CanvasGroup::SetInteractable);
    t.Op("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

void CanvasGroup::Awake() {
    RectTransform::Require(GetObject())->InvalidateParts();
}

CanvasGroup::Effect CanvasGroup::EffectOn(const Object* o) {
    Effect e;
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->Parent()) {
        // Groups keep a RectTransform on their object; objects without one hold no group.
        RectTransform* rt = RectTransform::Of(t->GetObject());
        CanvasGroup* g = rt ? rt->UiParts().group.Get() : nullptr;
        // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
        // either.
        if (!g || !g->Enabled()) continue;
        // Alphas multiply, so 0.5 under 0.5 gives 0.25, while a single false switches a flag off.
        e.alpha *= g->alpha;
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        // This group's own values are already in; only those above it are left out.
        if (g->ignoreParentGroups) break;
    }
    return e;
}

}  // namespace platform
