#pragma once
// A plain win or fail panel for the level's end: the win panel moves the progress on and goes
// to the next level (through the dynamite progress panel while dynamite is still locked), the
// fail panel plays the level again. It stands in for the full panels with their rewards,
// chest, shop and hints, which replace it.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

class LevelEndPanel : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Button> _nextLevel;  // win panel only
    platform::Ref<platform::Button> _restart;

    // The panel is inactive until the level ends: this is when it is first shown.
    void Awake() override;

    // Completes the level, then the dynamite progress panel or the next level's scene.
    void NextLevel();
    // The same level again; the progress stays.
    void RestartLevel();

private:
    void Lock();
    bool chosen_ = false;
};
