#pragma once
// Settings for a whole UI subtree: its alpha multiplies every graphic below; with
// interactable off no widget below reacts; with blocksRaycasts off nothing below is a
// raycast target (presses fall through to what lies beneath). Groups stack down the
// hierarchy unless one ignores its parents. A disabled CanvasGroup has no effect.
#include "platform/scene/Component.h"

namespace platform {

class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float a) { alpha = a; }
    void SetInteractable(bool v) { interactable = v; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }

    // The combined effect of the enabled groups on and above an object.
    struct Effect {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const Object* o);

    void Awake() override;
};

}  // namespace platform
