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
    RectTransform::Require(GetObject());
}

CanvasGroup::Effect CanvasGroup::EffectOn(const Object* o) {
    Effect e;
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->Parent()) {
        bool stop = false;
        for (auto& c : t->GetObject()->Components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->Enabled()) continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace platform
