#pragma once
// On an editor-only marker mesh (a trigger's outline, a spawn point): hides its own mesh
// renderer when the level starts.
#include "platform/scene/Component.h"

class HideRenderer : public platform::Component {
public:
    void Awake() override;
};
