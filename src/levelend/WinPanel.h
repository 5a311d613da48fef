#pragma once
// The win panel: its buttons open 2 s after it is shown; next goes on to the level-end chest,
// the level-end gun shop, the dynamite progress panel or the next level, restart plays the
// same level again. The rewards on it (LevelEndGold, LevelEndDiamond, LevelEndClaim) pay
// while it is up, before the progress moves on.
#include <memory>

#include "core/LevelData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Button.h"

class WinPanel : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Button> _nextLevel;
    platform::Ref<platform::Button> _restart;

    bool _isOpenLevel = false;  // a level load was asked for
    std::shared_ptr<const LevelData> _levelData;

    // The panel is inactive until the level is won: this is when it is first shown.
    void Awake() override;

    void EnableButtons();
    void OpenLevel();
    void ShowISNextLevel();
    void ShowISRestart();

    static constexpr float kButtonsDelay = 2.f;

private:
    platform::Routine EnableLater();
    void Lock();
    // The dynamite progress panel while it is not completed, else the next level.
    void LeaveLevel();
    bool decided_ = false;
};
