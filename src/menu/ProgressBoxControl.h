#pragma once
// One box of the menu's row of the chapter's levels. Its place among its siblings is the level
// index it stands for: levels before the current one (MenuPlace) show `_pass`, the current
// one `_current`.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class ProgressBoxControl : public platform::Component {
public:
    platform::Ref<platform::Object> _pass;
    platform::Ref<platform::Object> _current;

    void Start() override;
    // Shows the markers for a box standing for level `index` when the player is at `lastLevel`.
    void Show(int index, int lastLevel);
};
